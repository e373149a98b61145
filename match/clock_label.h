// ClockLabel: the match clock in figures ("1:00", "0:59"), beside the clock's bar. It shows the
// match time until the kick-off starts the clock, then the seconds left, counting the one under
// way, and 0:00 from time-up. In the last ten seconds it turns red and beats each second.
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
  // The last this many seconds the figures are red and beat as each second starts.
  int lastSeconds = 10;
  engine::Color lastColor = engine::Color::rgb(0xff4a3a);
  float beatSeconds = 0.35f;
  float beatGrowth = 0.3f;

  // The whole seconds the figures show now.
  int secondsShown() const;
  // How many of the last seconds have begun (each with a beat): a sound can follow it.
  int lastSecondTicks() const { return ticks_; }

  void start() override { late_update(); }
  void late_update() override;

 private:
  int shown_ = -1;
  int formatted_ = -1;     // the seconds text_ was made for
  std::string text_;
  int ticks_ = 0;
  float beat_ = 0;
  bool restSet_ = false;
  engine::Color restColor_;
};
