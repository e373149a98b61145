// ButtonsControler: the action area. While a finger rests anywhere on it, each frame it finds
// the button under the finger and calls the player's matching operation, so holding a button
// repeats its action and sliding onto another switches it.
//
// Two thumbs: each finger on the area keeps its own place; while several are held the last one
// to go down decides, and lifting it hands back to the one before (holding Jump and tapping
// Header jumps on once the header is done). Every press counts, however short: a finger down and
// up within one tick acts for that tick, and the area lets go after the character's own frame
// (so a tap on Jump jumps). A pause lets go of what the fingers hold; a finger still down when
// play resumes acts as if just put down. The button in force shows pressed, and a press whose
// move is refused (the ball out of reach, a move still recharging) shakes its button.
#pragma once

#include "controls/held_fingers.h"
#include "engine/component.h"
#include "engine/input.h"
#include "engine/math.h"

class PlayerController;
class PressedLook;

enum class ButtonsPressed { JumpBtn = 0, ComboBtn = 1, HeadKickBtn = 2, AirKickBtn = 3, ShootBtn = 4, None = 5 };

// The strike a button asks for has just been made: its readiness fell between `before` and now.
struct StrikeReadiness {
  bool shoot = false, kick = false, header = false, combo = false;
  static StrikeReadiness of(const PlayerController& p);
  // Whether the button's strike was made since `before` (Jump and None: always true).
  static bool made(ButtonsPressed b, StrikeReadiness before, const PlayerController& p);
};

class ButtonsControler : public engine::ComponentOf<ButtonsControler> {
 public:
  ButtonsPressed pressedBtn = ButtonsPressed::None;
  engine::Ref<PlayerController> player;
  engine::Ref<engine::Object> JumpObj, ComboObj, HeadKickObj, AirKickObj, ShootObj;
  engine::Ref<engine::Object> BallObjDrag;
  bool buttonDown = false;
  engine::Vec2 point;
  engine::Vec2 StartingPositionBall;

  void start() override;  // init
  void update() override;
  void late_update() override;
  int execution_order() const override { return -1; }
  bool takes_sliding_pointers() const override { return true; }
  void on_pointer_down(engine::PointerEvent& e) override;
  void on_pointer_up(engine::PointerEvent& e) override;
  void on_drag(engine::PointerEvent& e) override;

  void checkPointer(engine::Vec2 eventData);
  engine::Vec2 calculatePointInRenctangle(const engine::Object& rect, engine::Vec2 pointScreen);
  void DoSpell(ButtonsPressed pressed);

  // The look of a button (on its object), if it has one.
  PressedLook* look_of(ButtonsPressed b) const;
  // Fingers held on the area.
  size_t fingers() const { return fingers_.size(); }

 private:
  void init();
  // Lets go of what the fingers hold (the character's jump, the button); release() also
  // forgets the fingers.
  void let_go();
  void release();

  HeldFingers<engine::Vec2> fingers_;  // where each finger is
  bool fresh_ = false;  // the deciding finger has just gone down
  bool release_due_ = false;
  bool stood_still_ = true;  // play stood still (the card, a pause) when last looked  // the last finger was a tap: let go after the character's frame
};
