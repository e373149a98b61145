// ButtonsControler: the action area. While a finger rests anywhere on it, each frame it finds
// the button under the finger and calls the player's matching operation, so holding a button
// repeats its action and sliding onto another switches it.
#pragma once

#include "engine/component.h"
#include "engine/input.h"
#include "engine/math.h"

class PlayerController;

enum class ButtonsPressed { JumpBtn = 0, ComboBtn = 1, HeadKickBtn = 2, AirKickBtn = 3, ShootBtn = 4, None = 5 };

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
  void on_pointer_down(engine::PointerEvent& e) override;
  void on_pointer_up(engine::PointerEvent& e) override;
  void on_drag(engine::PointerEvent& e) override;

  void checkPointer(engine::Vec2 eventData);
  engine::Vec2 calculatePointInRenctangle(const engine::Object& rect, engine::Vec2 pointScreen);
  void DoSpell(ButtonsPressed pressed);

 private:
  void init();
};
