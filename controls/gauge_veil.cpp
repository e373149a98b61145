/*
 * Turns a slider's unfilled share into an image's fill amount, disabling the image at zero.
 */
#include "controls/gauge_veil.h"

float GaugeVeil::covered(const engine::UISlider& g) {
  if (!(g.max_value > g.min_value)) return 0;
  return 1 - g.normalized_value();
}

void GaugeVeil::late_update() {
  float share = covered(*gauge);
  veil->fill_amount = share;
  veil->set_enabled(share > 0);
}
