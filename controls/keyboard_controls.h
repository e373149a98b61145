// KeyboardControls: the desktop keys for the player's character. They call the same operations
// as the on-screen controls: A/D or Left/Right hold a walking direction, W, Up or Space hold the
// jump, and J, K, L and I act like holding the Shoot, HeadKick, AirShoot and Combo buttons
// (tried every frame while held; the character's cooldowns decide what fires). While the game
// is paused (the pause plane or the tutorial card covers the on-screen controls) the keys do
// nothing either.
#pragma once

#include "engine/component.h"

class PlayerController;
class PauseManager;

class KeyboardControls : public engine::ComponentOf<KeyboardControls> {
 public:
  engine::Ref<PlayerController> player;
  engine::Ref<PauseManager> pause;  // optional

  void update() override;

 private:
  enum class Walk { None, Left, Right };
  // Lets go of whatever the keys were holding.
  void let_go();

  Walk walk_ = Walk::None;
  bool jump_held_ = false;
};
