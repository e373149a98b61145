#include "controls/joystick_controler.h"

#include <cmath>

#include "engine/camera.h"
#include "engine/engine.h"
#include "player/player_controller.h"

namespace {
// Sideways distance, in pixels, that the finger must move from where it went down.
constexpr float kDeadZone = 10;
}  // namespace

void JoystickControler::on_pointer_down(engine::PointerEvent& e) {
  // The latest finger down becomes the tracked one, with a new dead-zone centre.
  initialPointerPos = e.position;
  ped = e.shared_from_this();
  dragging_ = true;
}

void JoystickControler::on_pointer_up(engine::PointerEvent&) {
  dragging_ = false;
  plr->UnsetDirection();
}

void JoystickControler::update() {
  if (!dragging_ || !ped) return;
  float px = ped->position.x;
  if (std::fabs(initialPointerPos.x - px) < kDeadZone) return;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  auto screen_x = [&] { return cam->world_to_screen_point(plr->transform().position()).x; };
  if (screen_x() > px) plr->moveLeft();
  // Tested again after the step above: a character less than a step right of the finger
  // goes left and comes back, ending the frame walking right.
  if (screen_x() < px) plr->moveRight();
}
