// KeyboardControls: the desktop keys for the player's character. They call the same operations
// as the on-screen controls: A/D or Left/Right hold a walking direction, W, Up or Space hold the
// jump, and J, K, L and I act like holding the Shoot, HeadKick, AirShoot and Combo buttons
// (tried every frame while held; the character's cooldowns decide what fires), and the button
// on the screen shows it, pressed, or shaking when the move was refused.
//
// A game controller works the same way: the left stick or the d-pad walks, A jumps, B shoots, X
// heads, Y kicks up and either shoulder fires the super combo.
//
// While the game is paused (the pause plane or the tutorial card is up) the keys do nothing, and
// a pause lets go of them as of the on-screen controls: a key or pad button still held from
// before (or the stick still pushed) counts again only once it has come up and gone down again.
#pragma once

#include "engine/component.h"
#include "engine/input.h"

class PlayerController;
class PauseManager;
class PressedLook;

class KeyboardControls : public engine::ComponentOf<KeyboardControls> {
 public:
  // Whose keys: one player's (all of the above, every controller as one); with two players the
  // left one's (A / D, W or Space, J K L I, the first controller) or the right one's (the arrows,
  // Up or ' to jump, , shoots, . heads, / kicks up, ; fires the super combo; the second
  // controller).
  enum class Hands { One, Left, Right };
  Hands hands = Hands::One;
  engine::Ref<PlayerController> player;
  engine::Ref<PauseManager> pause;  // optional
  // The on-screen buttons' looks (optional): Jump, Combo, HeadKick, AirShoot, Shoot.
  engine::Ref<PressedLook> looks[5];

  void update() override;
  int execution_order() const override { return -1; }

 private:
  enum class Walk { None, Left, Right };
  // Lets go of whatever the keys were holding.
  void let_go();

  Walk walk_ = Walk::None;
  bool jump_held_ = false;
  bool stale_[size_t(engine::Key::Count)] = {};  // held across a pause
  bool pad_stale_[size_t(engine::PadButton::Count)] = {};
  bool stick_stale_ = false;
  bool any_stale_ = false;  // some key or pad button in stale_ or pad_stale_

 public:
  // How far the stick is pushed before the character walks.
  static constexpr float kStickWalk = 0.35f;
};
