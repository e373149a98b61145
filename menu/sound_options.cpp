/*
 * Keeps the mute flag and volumes in the settings store alone: the toggle writes there, apply()
 * pushes the values to the audio engine, and the button's picture is read back from it.
 */
#include "menu/sound_options.h"

#include <algorithm>

#include "engine/engine.h"

namespace sound_options {

bool muted() { return engine::settings().get_bool(keys::Muted); }

// A stored 250 reads as 100, a stored -5 as 0.
int volume(const char* key) { return std::clamp(engine::settings().get_int(key, 100), 0, 100); }

void set_muted(bool on) {
  engine::settings().set_int(keys::Muted, on ? 1 : 0);
  apply();
}

void apply() {
  engine::Audio& a = engine::audio();
  a.set_player_muted(muted());
  // The cast comes before the division: 70 gives 0.7, where whole-number division would give 0.
  a.set_bus_volume(engine::SoundBus::Music, float(volume(keys::MusicVolume)) / 100);
  a.set_bus_volume(engine::SoundBus::Effects, float(volume(keys::EffectsVolume)) / 100);
}

}  // namespace sound_options

void SoundToggle::awake() { show(); }

void SoundToggle::update() {
  if (engine::input().key_pressed(engine::Key::M)) toggle();
  // Redrawn each frame, so a mute stored from elsewhere also shows.
  show();
}

void SoundToggle::toggle() {
  bool now_muted = !sound_options::muted();
  sound_options::set_muted(now_muted);
  // Tested after set_muted(), so the unmute is applied before the tap starts.
  if (!now_muted && tapSfx)
    if (auto* source = object().get_component<engine::SoundSource>()) {
      source->set_clip(tapSfx);
      if (!source->is_playing()) source->play();
    }
  show();
}

void SoundToggle::show() {
  if (icon) icon->sprite = sound_options::muted() ? soundOff : soundOn;
}
