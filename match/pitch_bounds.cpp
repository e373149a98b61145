#include "match/pitch_bounds.h"

#include "engine/object.h"

void PitchBounds::keep_inside() {
  engine::Transform& t = transform();
  engine::Vec3 p = t.position();
  if (p.x < min_x) {
    t.set_position({min_x, p.y, p.z});
  } else if (p.x > max_x) {
    t.set_position({max_x, p.y, p.z});
  }
}
