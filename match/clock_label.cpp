#include "match/clock_label.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

#include "match/game_controller.h"

std::string ClockLabel::format(int seconds) {
  if (seconds < 0) seconds = 0;
  std::string ss = std::to_string(seconds % 60);
  return std::to_string(seconds / 60) + ":" + (ss.size() < 2 ? "0" + ss : ss);
}

int ClockLabel::secondsShown() const {
  const GameController* gc = GameController::instace.get();
  if (gc && gc->timeIsUp) return 0;
  if (gc && !gc->gameReady) return gc->timeSeconds;
  // The bar shows the whole seconds left after the one under way: the figures count that one
  // too, so they read 1:00 at the start, 0:01 in the last second and 0:00 only at time-up.
  return int(std::lround(bar->value())) + 1;
}

void ClockLabel::late_update() {
  if (!label || !bar) return;
  const int seconds = secondsShown();
  if (seconds != formatted_) {
    formatted_ = seconds;
    text_ = format(seconds);
  }
  if (label->text != text_) label->text = text_;
  // The last seconds: the figures turn red and beat once a second, as each one starts.
  const GameController* gc = GameController::instace.get();
  const bool running = gc && gc->gameReady && !gc->timeIsUp && !gc->gameIsFinished;
  const bool last = running && seconds <= lastSeconds;
  if (seconds != shown_) {
    if (last) {
      beat_ = 0;
      ++ticks_;
    }
    shown_ = seconds;
  }
  if (!restSet_) {
    restSet_ = true;
    restColor_ = label->color;
  }
  float k = 1;
  if (last) {
    beat_ += engine::time().delta_time();
    const float u = std::min(1.0f, beat_ / beatSeconds);
    k = 1 + beatGrowth * (1 - u) * (1 - u);
    label->color = lastColor;
  } else {
    label->color = restColor_;
  }
  label->object().transform().set_local_scale({k, k, 1});
}
