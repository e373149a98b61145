#include "scenery/bg_anim.h"

#include "engine/engine.h"
#include "engine/object.h"

void BG_Anim::start() { start_routine("rotate", rotate()); }

// Each pass turns by one frame's worth and then waits a frame's time divided by the speed: with
// a speed of 1 or more that is at most a frame, so the object turns `speed` degrees a second;
// a slower speed waits several frames between turns; a speed of 0 waits for ever.
engine::Routine BG_Anim::rotate() {
  for (;;) {
    const float dt = engine::time().delta_time();
    transform().rotate({0, 0, dt * speed});
    co_await engine::wait_step(dt / speed);
  }
}
