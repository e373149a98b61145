#include "controls/pressed_look.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/object.h"

void PressedLook::start() {
  home_ = transform().anchored_position();
  if (image) image->color = normalColor;
}

// The cue runs on the unscaled clock: it answers the finger, it is not part of the match.
void PressedLook::refuse() {
  refused_until_ = engine::time().unscaled_ticks() + engine::Time::to_ticks(refusedSeconds);
}

bool PressedLook::refusing() const { return engine::time().unscaled_ticks() < refused_until_; }

void PressedLook::late_update() {
  shown_pressed_ = held_;
  held_ = false;
  int64_t left = refused_until_ - engine::time().unscaled_ticks();
  float cue = 0;  // 1 at the refusal
  if (left > 0) {
    int64_t total = engine::Time::to_ticks(refusedSeconds);
    if (total > 0) cue = float(left) / float(total);
  }

  float scale = shown_pressed_ ? pressedScale : 1;
  transform().set_local_scale({scale, scale, 1});
  // Three shakes, fading.
  float shake = cue > 0 ? refusedShake * cue * std::sin((1 - cue) * 6 * engine::kPi) : 0;
  transform().set_anchored_position({home_.x + shake, home_.y});
  if (!image) return;
  engine::Color base = shown_pressed_ ? pressedColor : normalColor;
  image->color = cue > 0 ? engine::lerp(base, refusedColor, std::min(1.0f, 2 * cue)) : base;
}
