// The player's sound choices, stored beside the match options: muted or not, and a volume for
// the music (the menu's tune and the crowd in the stadium) and one for the effects (kicks,
// whistles, taps). They are applied to the engine's audio whenever a scene is built and
// whenever they change; the pause's silence is the master volume's and stays apart from them.
#pragma once

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/texture.h"
#include "engine/ui.h"

namespace keys {
inline constexpr const char* Muted = "Muted";                  // non-zero muted; absent or 0 heard
inline constexpr const char* MusicVolume = "MusicVolume";      // percent 0..100; absent 100
inline constexpr const char* EffectsVolume = "EffectsVolume";  // percent 0..100; absent 100
}  // namespace keys

namespace sound_options {

// The steps the settings panel offers, in percent.
inline constexpr int kVolumeStep = 10;

bool muted();
// A stored volume in percent, held to 0..100; absent reads as 100.
int volume(const char* key);
// Store the choice and apply it at once.
void set_muted(bool on);
// Applies every stored choice to the engine's audio.
void apply();

}  // namespace sound_options

// The mute toggle: a button whose picture shows whether sound is on, and the M key on a
// desktop. One lives in each scene that has the button.
class SoundToggle : public engine::ComponentOf<SoundToggle> {
 public:
  engine::Ref<engine::UIImage> icon;  // the button's picture
  engine::TexturePtr soundOn, soundOff;
  engine::ClipPtr tapSfx;  // heard when the sound comes back on

  void toggle();

  void awake() override;
  void update() override;

 private:
  void show();
};
