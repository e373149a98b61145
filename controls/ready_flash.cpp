#include "controls/ready_flash.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/object.h"

bool ReadyFlash::full() const { return !gauge || gauge->value() >= gauge->max_value; }

void ReadyFlash::start() {
  if (ring) {
    if (auto* img = ring->get_component<engine::UIImage>()) alpha_ = img->color.a;
    ring->set_active(false);
  }
}

void ReadyFlash::late_update() {
  bool now = full();
  // The gauges are set up (full) when the scene starts: only a refill after that flashes.
  if (!seen_) was_full_ = now, seen_ = true;
  if (now && !was_full_) t_ = 0;  // refilled since the last frame
  else if (t_ < duration) t_ += engine::time().delta_time();
  was_full_ = now;
  if (!ring) return;
  bool on = t_ < duration;
  if (ring->active_self() != on) ring->set_active(on);
  if (!on) return;
  float u = std::clamp(t_ / duration, 0.0f, 1.0f);
  float ease = 1 - (1 - u) * (1 - u);
  float s = from + (to - from) * ease;
  ring->transform().set_local_scale({s, s, 1});
  if (auto* img = ring->get_component<engine::UIImage>()) img->color.a = alpha_ * (1 - u * u);
}
