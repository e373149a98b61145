// StepWait: the wait of one step of a smooth animation, a share of a frame's game time.
//
// Like engine::wait_seconds it resumes at the first later frame at which that much game time has
// passed, with one difference: it always needs game time to move on (at least one tick). A step
// length worked out from the frame time of a paused game is 0, and a plain wait of 0 would let
// the animation run on, a step a frame, behind the pause; this one stands still until the game
// goes on. A length that is infinite or undefined (a rate of 0) waits for ever.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/routine.h"

namespace scenery {

struct StepWait {
  float seconds;

  bool await_ready() const noexcept { return false; }
  void await_suspend(engine::Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = engine::WaitKind::Seconds;
    p.suspend_frame = engine::detail::routine_now_frame();
    int64_t now = engine::detail::routine_now_ticks();
    // Beyond about 30 years of game time a wait is as good as endless (and stays in range).
    constexpr float kEndless = 1e9f;
    if (std::isnan(seconds) || seconds >= kEndless) {
      p.target_ticks = std::numeric_limits<int64_t>::max();
      return;
    }
    int64_t d = seconds > 0 ? engine::detail::seconds_to_ticks(seconds) : 0;
    p.target_ticks = now + (d > 1 ? d : 1);
  }
  void await_resume() const noexcept {}
};

inline StepWait step_wait(float seconds) { return {seconds}; }

}  // namespace scenery
