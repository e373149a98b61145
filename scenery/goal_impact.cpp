/*
 * Wobbles the scale of the net a goal went into and briefly narrows the main camera's view. A hit
 * starts a clock that late_update advances until the longer effect ends. Settling restores both
 * and sets the clock to -1, which means idle.
 */
#include "scenery/goal_impact.h"

#include <cmath>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/object.h"

void GoalImpact::hit(int side) {
  // Undo a shake still running first, or netScale_ would be read from a net in mid-wobble.
  settle();
  net_ = side == 1 ? rightGoal : leftGoal;
  if (net_) netScale_ = net_->transform().local_scale();
  t_ = 0;
}

void GoalImpact::settle() {
  if (net_) net_->transform().set_local_scale(netScale_);
  if (engine::Camera* cam = engine::Camera::main(); cam && applied_ != 1) {
    cam->orthographic_size /= applied_;
    applied_ = 1;
  }
  t_ = -1;
}

void GoalImpact::on_destroy() { settle(); }

void GoalImpact::late_update() {
  if (t_ < 0) return;
  t_ += engine::time().delta_time();
  const float end = std::max(shakeSeconds, punchSeconds);
  if (t_ >= end) {
    settle();
    return;
  }
  if (net_ && t_ < shakeSeconds) {
    // A decaying wobble, wider than tall, about the picture's centre.
    const float decay = 1 - t_ / shakeSeconds;
    const float w = std::sin(t_ * shakeHz * 2 * engine::kPi) * shake * decay * decay;
    net_->transform().set_local_scale(
        {netScale_.x * (1 + w), netScale_.y * (1 - w * 0.4f), netScale_.z});
  } else if (net_) {
    net_->transform().set_local_scale(netScale_);
  }
  if (engine::Camera* cam = engine::Camera::main()) {
    const float u = punchSeconds > 0 ? std::min(1.0f, t_ / punchSeconds) : 1;
    const float k = 1 - punch * std::sin(u * engine::kPi);
    // Dividing by applied_ takes out last frame's factor, so the factors don't compound; halfway
    // through, k is 1 - 0.035 = 0.965.
    cam->orthographic_size = cam->orthographic_size / applied_ * k;
    applied_ = k;
  }
}
