// Where an object stands in the world, worked out once: its transform's world position,
// rotation and scale. Taking several points through it gives exactly what the transform's own
// transform_point gives (the same arithmetic), without walking up the hierarchy for each.
#pragma once

#include "engine/transform.h"

namespace engine {

struct Placed {
  Vec3 position;
  Quat rotation;
  Vec3 scale;

  explicit Placed(const Transform& t)
      : position(t.position()), rotation(t.rotation()), scale(t.lossy_scale()) {}
  Vec3 point(Vec3 local) const { return position + rotation.rotate(engine::scale(scale, local)); }
};

}  // namespace engine
