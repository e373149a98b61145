#include "match/counter_controller.h"

#include "engine/engine.h"
#include "engine/object.h"
#include "match/game_controller.h"

void CounterController::awake() {
  renderer_ = object().get_component_in_children<engine::Renderer>(true);
  show(0);
  transform().set_local_scale(startingScale);
}

void CounterController::update() {
  // The routine's first step sets runOnce, so this starts it once, in the object's first frame.
  if (!runOnce) start_routine(countdown());
}

void CounterController::show(int i) {
  renderer_->material().main_texture = number[size_t(i)];
  engine::play_voice(object().get_component<engine::SoundSource>(), beep);
}

engine::Routine CounterController::countdown() {
  const float each = GameController::startDelay / 3;
  runOnce = true;
  grow();
  co_await engine::wait_seconds(each);
  transform().set_local_scale(startingScale);
  grow();
  show(1);
  co_await engine::wait_seconds(each);
  transform().set_local_scale(startingScale);
  grow();
  show(2);
  co_await engine::wait_seconds(each);
  scene().remove(object());
}

// A new number's growth takes over from the last one's, which would otherwise take its last step
// in the same frame, after it, and show the new number at full size for a frame.
void CounterController::grow() {
  stop_routines("animate");
  start_routine("animate", animate());
}

// One number grows from startingScale to targetScale over a second of game time, easing in and
// out.
engine::Routine CounterController::animate() {
  float t = 0;
  do {
    t += engine::time().delta_time();
    float u = engine::clamp01(t);
    u = u * u * (3 - 2 * u);
    transform().set_local_scale({startingScale.x + (targetScale.x - startingScale.x) * u,
                                 startingScale.y + (targetScale.y - startingScale.y) * u,
                                 0.001f});
    co_await engine::next_frame();
  } while (t < 1);
}
