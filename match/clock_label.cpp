/*
 * Keeps a label showing the match clock as m:ss, assigning the text only when it differs from what
 * is shown.
 */
#include "match/clock_label.h"

#include <cmath>

#include "match/game_controller.h"

std::string ClockLabel::format(int seconds) {
  if (seconds < 0) seconds = 0;
  std::string ss = std::to_string(seconds % 60);
  return std::to_string(seconds / 60) + ":" + (ss.size() < 2 ? "0" + ss : ss);
}

void ClockLabel::late_update() {
  if (!label || !bar) return;
  const GameController* gc = GameController::instace.get();
  // Rounded to the nearest second: 59.6 on the bar reads 1:00.
  int seconds = gc && !gc->gameReady ? gc->timeSeconds : int(std::lround(bar->value()));
  std::string text = format(seconds);
  if (label->text != text) label->text = text;
}
