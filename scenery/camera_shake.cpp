/*
 * Rolls the main camera frame by frame as a routine, stopping early if the camera goes away.
 */
#include "scenery/camera_shake.h"

#include "engine/camera.h"
#include "engine/math.h"
#include "engine/engine.h"

namespace scenery {
namespace {

constexpr float kShakeRoll = 1;  // degrees

}  // namespace

engine::Routine shake_main_camera(int times, float swing_seconds) {
  engine::Ref<engine::Camera> cam = engine::Camera::main();
  if (!cam) co_return;
  const int64_t swing = engine::Time::to_ticks(swing_seconds);
  // With times 3 this makes 7 swings: +1, -1, +1, -1, +1, -1, then 0.
  const int swings = 2 * (times > 0 ? times : 0) + 1;
  for (int i = 0; i < swings; ++i) {
    float roll = i == swings - 1 ? 0 : (i % 2 == 0 ? kShakeRoll : -kShakeRoll);
    engine::Quat target = engine::Quat::euler(0, 0, roll);
    int64_t t = 0;
    while (t < swing) {
      if (!cam) co_return;
      engine::Transform& ct = cam->transform();
      // Blends from the current rotation, not the swing's first, so the steps compound.
      ct.set_rotation(engine::slerp(ct.rotation(), target, engine::Time::share(t, swing)));
      co_await engine::wait_end_of_frame();
      t += engine::time().delta_ticks();
    }
  }
  // No step runs with t at swing, so level is set outright.
  if (cam) cam->transform().set_local_rotation(engine::Quat::identity());
}

}  // namespace scenery
