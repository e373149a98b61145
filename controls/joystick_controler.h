// JoystickControler: the movement pad. While a finger is held on it and has moved at least 10
// pixels sideways from where it went down, each frame steps the player's character toward the
// finger's x on the screen.
#pragma once

#include "engine/component.h"
#include "engine/input.h"
#include "engine/math.h"

class PlayerController;

class JoystickControler : public engine::ComponentOf<JoystickControler> {
 public:
  engine::Ref<PlayerController> plr;

  void update() override;
  void on_pointer_down(engine::PointerEvent& e) override;
  void on_pointer_up(engine::PointerEvent& e) override;

  bool dragging() const { return dragging_; }

 private:
  engine::Vec2 initialPointerPos;
  engine::PointerEventPtr ped;
  bool dragging_ = false;
};
