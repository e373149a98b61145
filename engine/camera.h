// The camera: an orthographic view along +z from its object's position, rolled by its rotation.
//
// Screen points are pixels of the frame, origin at the bottom-left, y upward; their z is the
// depth in front of the camera. Viewport points run 0..1 across the frame.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Camera : public ComponentOf<Camera> {
 public:
  // Half the height of the view, in world units.
  float orthographic_size = 5;
  Color background = Color::rgb(0x203040);

  // Width / height of the frame the camera draws into.
  float aspect() const;
  Vec2 pixel_size() const;

  Vec3 world_to_screen_point(Vec3 world) const;
  Vec3 screen_to_world_point(Vec3 screen) const;
  Vec3 world_to_viewport_point(Vec3 world) const;
  Vec3 viewport_to_world_point(Vec3 viewport) const;

  // The active scene's main camera (tagged "MainCamera"), or null.
  static Camera* main();
};

}  // namespace engine
