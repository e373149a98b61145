#include "match/pitch_bounds.h"

#include "engine/object.h"
#include "engine/physics.h"

void PitchBounds::keep_inside() {
  engine::Transform& t = transform();
  engine::Vec3 p = t.position();
  engine::Vec3 q = p;
  if (p.x < min_x) {
    q.x = min_x;
  } else if (p.x > max_x) {
    q.x = max_x;
  }
  if (p.y < min_y) {
    q.y = min_y;
    auto* body = object().get_component<engine::RigidBody>();
    if (body && !body->is_kinematic()) {
      engine::Vec3 v = body->velocity();
      if (v.y < 0) body->set_velocity({v.x, 0, v.z});
    }
  }
  if (!(q == p)) t.set_position(q);
}
