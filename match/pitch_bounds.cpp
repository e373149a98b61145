/*
 * Clamps the object's position to its limits, while start() gives the body the same box without
 * the turning inset.
 */
#include "match/pitch_bounds.h"

#include "engine/object.h"
#include "engine/physics.h"

void PitchBounds::start() {
  if (auto* body = object().get_component<engine::RigidBody>())
    body->set_limits({min_x, min_y}, {max_x, max_y});
}

void PitchBounds::keep_inside() {
  engine::Transform& t = transform();
  auto* body = object().get_component<engine::RigidBody>();
  const bool kinematic = body && body->is_kinematic();
  // With limits of -10 and 10 and an inset of 2, a kinematic body at -9.5 moves to -8.
  const float inset = kinematic ? turning_inset : 0;
  engine::Vec3 p = t.position();
  engine::Vec3 q = p;
  if (p.x < min_x + inset) {
    q.x = min_x + inset;
  } else if (p.x > max_x - inset) {
    q.x = max_x - inset;
  }
  if (p.y < min_y) {
    q.y = min_y;
    if (body && !kinematic) {
      engine::Vec3 v = body->velocity();
      // Only downward speed is cancelled, so sideways sliding and a rise continue.
      if (v.y < 0) body->set_velocity({v.x, 0, v.z});
    }
  } else if (p.y > max_y) {
    q.y = max_y;
    if (body && !kinematic) {
      engine::Vec3 v = body->velocity();
      if (v.y > 0) body->set_velocity({v.x, 0, v.z});
    }
  }
  if (!(q == p)) t.set_position(q);
}
