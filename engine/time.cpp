/*
 * Turns each frame's real ticks into scaled game ticks and adds them to a physics backlog, which
 * take_physics_steps then drains in fixed steps.
 */
#include "engine/time.h"

#include <cmath>

namespace engine {

int64_t Time::to_ticks(double seconds) {
  return int64_t(std::llround(seconds * double(kTicksPerSecond)));
}

void Time::set_fixed_delta_time(float seconds) {
  int64_t t = to_ticks(seconds);
  // At least one tick: a step of 0 would keep take_physics_steps looping forever.
  fixed_step_ticks_ = t > 0 ? t : 1;
}

void Time::begin_frame(int64_t unscaled_ticks) {
  ++frame_;
  unscaled_delta_ticks_ = unscaled_ticks;
  unscaled_ticks_ += unscaled_ticks;
  // Scaled time in whole ticks, carrying the remainder so that no time is lost over frames.
  double scaled = double(unscaled_ticks) * double(time_scale_) + scale_remainder_;
  // 10 ticks at scale 0.25 make 2.5: 2 now, 0.5 carried, so the next frame gets 3.
  int64_t whole = int64_t(std::floor(scaled + 1e-9));
  scale_remainder_ = scaled - double(whole);
  if (time_scale_ == 0) scale_remainder_ = 0;
  delta_ticks_ = whole;
  ticks_ += whole;
  physics_accumulator_ += whole;
}

int Time::take_physics_steps() {
  int steps = 0;
  while (physics_accumulator_ >= fixed_step_ticks_) {
    physics_accumulator_ -= fixed_step_ticks_;
    ++steps;
  }
  return steps;
}

}  // namespace engine
