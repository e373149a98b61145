// HowToKeys: on the how-to-play card, the keys over its touch pictures when the player last used
// the keyboard, and the game controller's buttons when they last used one.
#pragma once

#include "engine/component.h"

class HowToKeys : public engine::ComponentOf<HowToKeys> {
 public:
  engine::Ref<engine::Object> keysPanel, padPanel;

  void start() override { update(); }
  void update() override;
};
