// GaugeVeil: how a cooldown gauge looks. The gauge (a slider) fills from 0 to its strike's
// cooldown as the strike recharges; the veil darkens the part of the button that is still
// recharging (a sweep from the top that the scene turns so that the button comes free
// clockwise), so a ready button shows bright and uncovered.
#pragma once

#include "engine/component.h"
#include "engine/ui.h"

class GaugeVeil : public engine::ComponentOf<GaugeVeil> {
 public:
  engine::Ref<engine::UISlider> gauge;
  engine::Ref<engine::UIImage> veil;  // filled, radial

  // Just before drawing, after every change of the gauge in the frame's update and routines.
  void late_update() override;
  bool presentation_only() const override { return true; }

  // The share of the button still covered: none once the gauge is full (also for a gauge of no
  // duration at all, whose maximum is its minimum).
  static float covered(const engine::UISlider& gauge);
};
