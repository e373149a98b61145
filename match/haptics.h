// A buzz the player feels at a moment that matters (a goal, being stunned): a phone's vibration
// or a game controller's rumble, where there is one. Stored "Haptics" of 0 turns it off.
#pragma once

// Buzzes for `ms` milliseconds at `strength` 0..1 and traces it ("buzz"); nothing while a
// replay runs the scene again or shows it, or when the player turned it off.
void buzz(float strength, int ms);

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/texture.h"
#include "engine/ui.h"

// Whether the player lets the game buzz (the stored "Haptics"; absent is on).
bool haptics_on();

// The vibration toggle of the pause panel: a button whose picture shows whether the game buzzes,
// storing the choice at once; turned on, it buzzes once so the player feels it.
class HapticsToggle : public engine::ComponentOf<HapticsToggle> {
 public:
  engine::Ref<engine::UIImage> icon;  // the button's picture
  engine::TexturePtr buzzOn, buzzOff;
  engine::ClipPtr tapSfx;  // on the object's sound source

  void toggle();

  void awake() override { show(); }

 private:
  void show();
};
