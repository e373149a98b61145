// The hinge: a damped spring about the object's local z axis, integrated by itself at each
// physics step (before the step, so the shape that follows it is in place for the step).
//
// It is not a Bullet constraint: the face it turns is part of the head, and a body of its own
// would trail the head by a step whenever the head is walked by placing it.
#include <algorithm>

#include "engine/engine.h"
#include "engine/physics.h"

namespace engine {

void HingeJoint::awake() { rest_ = transform().local_rotation(); }

void HingeJoint::fixed_update() {
  float dt = engine::time().fixed_delta_time();
  float lo = std::min(min_angle, max_angle);
  float hi = std::max(min_angle, max_angle);
  float before = angle_;
  if (use_spring) {
    float target = std::clamp(spring_.target_position, lo, hi);
    // Semi-implicit Euler: the new speed moves the angle, which keeps a stiff spring stable.
    float accel = spring_.spring * (target - angle_) - spring_.damper * speed_;
    speed_ += accel * dt;
  }
  angle_ += speed_ * dt;
  if (angle_ < lo) {
    angle_ = lo;
    if (speed_ < 0) speed_ = 0;
  } else if (angle_ > hi) {
    angle_ = hi;
    if (speed_ > 0) speed_ = 0;
  }
  if (angle_ != before) transform().set_local_rotation(rest_ * Quat::angle_axis(angle_, {0, 0, 1}));
}

}  // namespace engine
