// PressedLook: how an on-screen control looks while it is held, and when what it asked for was
// refused. The control that owns the touch calls hold() on every tick the control is held and
// refuse() when a press did nothing (a strike with the ball out of reach); the look follows in
// late_update, just before drawing: held, the control sinks a little and darkens (or, for the
// movement area, lights up); refused, it shakes its head for a moment in red.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui.h"

class PressedLook : public engine::ComponentOf<PressedLook> {
 public:
  engine::Ref<engine::UIImage> image;  // the picture that changes colour (optional)
  engine::Color normalColor{1, 1, 1, 1};
  engine::Color pressedColor{0.72f, 0.72f, 0.72f, 1};
  float pressedScale = 0.9f;
  engine::Color refusedColor{1, 0.42f, 0.42f, 1};
  float refusedSeconds = 0.3f;
  float refusedShake = 9;  // canvas units each way

  // This tick, the control is held.
  void hold() { held_ = true; }
  // What the press asked for was refused.
  void refuse();

  bool pressed() const { return shown_pressed_; }
  bool refusing() const;

  void start() override;
  void late_update() override;

 private:
  engine::Vec2 home_;
  bool held_ = false;
  bool shown_pressed_ = false;
  int64_t refused_until_ = 0;  // end of the cue, on the unscaled clock
};
