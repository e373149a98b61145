#include "match/goal_animation.h"

#include "engine/engine.h"
#include "engine/object.h"

namespace {
// Each name is used both to stop and to start its routine; the two must match or an old run would
// go on beside the new one.
constexpr const char* kLetters = "GoalAnimationR";
constexpr const char* kPicture = "GoalAnimationWithPicture";
constexpr const char* kTimeUp = "TimeUpAnimation";

void set_scale(engine::Object& o, float x, float y) {
  o.transform().set_local_scale({x, y, 1});
}
}  // namespace

// One announcement at a time: the newest takes the screen from whichever is showing.
void GoalAnimation::clearGoal() {
  stop_routines(kLetters);
  stop_routines(kPicture);
  restartPositions();
  if (GoalPanelPicture) {
    GoalPanelPicture->transform().set_local_scale({1, 1, 1});
    GoalPanelPicture->set_active(false);
  }
}

void GoalAnimation::clearTimeUp() {
  stop_routines(kTimeUp);
  if (TimeUpPanel && TimeUpPanel->parent()) TimeUpPanel->parent()->set_active(false);
}

void GoalAnimation::startAnimation() {
  // Starting again while an announcement runs cuts the running one off where it is; a goal in
  // the second after time-up (it counts) takes the place of the time-up picture.
  clearTimeUp();
  for (auto& f : onGoal)
    if (f) f(scoredBy);
  if (PlayWholePictureInsteadOfLetters) {
    stop_routines(kPicture);
    start_routine(kPicture, GoalAnimationWithPicture());
  } else {
    stop_routines(kLetters);
    start_routine(kLetters, GoalAnimationR());
  }
}

void GoalAnimation::startTimeUpAnimation() {
  clearGoal();
  stop_routines(kTimeUp);
  start_routine(kTimeUp, TimeUpAnimation());
}

// Started without a name, so the stops above do not reach it and it runs alongside an
// announcement.
void GoalAnimation::startScoreAnimation(int mode) { start_routine(scoreAnimation(mode)); }

void GoalAnimation::restartPositions() {
  GoalPanel->transform().set_local_scale({1, 1, 1});
  for (auto& letter : GoalLetters) letter->set_active(false);
  GoalPanel->set_active(false);
}

// A step lasts a share of the last frame: with the default speed that is far below a frame, so
// the panels change a little every frame.
float GoalAnimation::stepWait() const {
  // A larger scaleAnimationSpeed gives shorter waits; it must not be 0.
  return engine::time().delta_time() / scaleAnimationSpeed;
}

engine::Routine GoalAnimation::GoalAnimationR() {
  float c = 0;
  const float s = 0.01f;
  GoalPanel->set_active(true);
  co_await engine::wait_seconds(0.2f);
  for (size_t i = 0; i < GoalLetters.size(); ++i) {
    GoalLetters[i]->set_active(true);
    co_await engine::wait_seconds(lettersSpeedSpawner);
  }
  // Swell from whatever scale the panel has (an announcement cut off mid-way leaves it swollen).
  while (c <= scaleTimes) {
    engine::Vec3 l = GoalPanel->transform().local_scale();
    set_scale(*GoalPanel, l.x + s, l.y + s);
    c += s;
    co_await engine::wait_step(stepWait());
  }
  // Falls past the starting size: with scaleTimes 0.2 the panel goes from 1 to about 1.21, then
  // down to about 0.79 before restartPositions() resets and hides it.
  while (c >= -0.2f) {
    engine::Vec3 l = GoalPanel->transform().local_scale();
    set_scale(*GoalPanel, l.x - s, l.y - s);
    c -= s;
    co_await engine::wait_step(stepWait());
  }
  restartPositions();
}

engine::Routine GoalAnimation::GoalAnimationWithPicture() {
  float c = 0;
  const float s = 0.03f;
  GoalPanelPicture->set_active(true);
  // Zeroed before the first wait, so the picture is not seen at full size during the 0.2 seconds.
  GoalPanelPicture->transform().set_local_scale({0, 0, 0});
  co_await engine::wait_seconds(0.2f);
  while (c <= 1) {
    set_scale(*GoalPanelPicture, c + s, c + s);
    c += s;
    co_await engine::wait_step(stepWait());
  }
  while (c >= 0) {
    set_scale(*GoalPanelPicture, c - s, c - s);
    c -= s;
    co_await engine::wait_step(stepWait());
  }
  GoalPanelPicture->transform().set_local_scale({1, 1, 1});
  GoalPanelPicture->set_active(false);
}

engine::Routine GoalAnimation::TimeUpAnimation() {
  float c = 0;
  const float s = 0.01f;
  // The parent is switched on here and off at the end; the panel's own active flag is left alone.
  TimeUpPanel->parent()->set_active(true);
  TimeUpPanel->transform().set_local_scale({0, 0, 0});
  co_await engine::wait_seconds(0.1f);
  while (c <= 1) {
    set_scale(*TimeUpPanel, c + s, c + s);
    c += s;
    co_await engine::wait_step(stepWait());
  }
  // The last step overshoots to about 1.01, so the size is set to exactly 1 for the one-second
  // hold.
  TimeUpPanel->transform().set_local_scale({1, 1, 1});
  co_await engine::wait_seconds(1);
  TimeUpPanel->parent()->set_active(false);
}

engine::Routine GoalAnimation::scoreAnimation(int mode) {
  float c = 0;
  const float s = 0.01f;
  const float limit = scaleTimes + 0.1f;
  co_await engine::wait_seconds(1);
  engine::Ref<engine::Object> bg;
  if (mode == 1)
    bg = playerScoreBG;
  else if (mode == 2)
    bg = enemyScoreBG;
  else
    co_return;
  // The background is mirrored (x = -1): taking s off x makes it wider.
  while (c <= limit) {
    engine::Vec3 l = bg->transform().local_scale();
    set_scale(*bg, l.x - s, l.y + s);
    c += s;
    co_await engine::wait_step(5 * stepWait());
  }
  while (c >= 0) {
    engine::Vec3 l = bg->transform().local_scale();
    set_scale(*bg, l.x + s, l.y - s);
    c -= s;
    co_await engine::wait_step(5 * stepWait());
  }
  // Clears the extra downward step and rounding, keeping the mirroring.
  bg->transform().set_local_scale({-1, 1, 1});
}
