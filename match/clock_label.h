// ClockLabel: the match clock in figures ("1:00", "0:59"), beside the clock's bar. It shows the
// match time until the kick-off starts the clock, then what the bar shows, in whole seconds.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/ui.h"

class ClockLabel : public engine::ComponentOf<ClockLabel> {
 public:
  engine::Ref<engine::UISlider> bar;  // the match controller's ThrophyTimer
  engine::Ref<engine::UIText> label;

  // "m:ss" for whole seconds (0 or more).
  static std::string format(int seconds);

  void start() override { late_update(); }
  void late_update() override;
};
