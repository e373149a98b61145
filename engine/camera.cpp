/*
 * Screen conversions go through viewport form, so the camera's rotation and orthographic scaling
 * are applied in just two functions, each undoing the other.
 */
#include "engine/camera.h"

#include "engine/engine.h"

namespace engine {

Vec2 Camera::pixel_size() const { return Engine::current()->screen_size(); }

float Camera::aspect() const {
  Vec2 s = pixel_size();
  // A frame of no height counts as square, avoiding a division by zero.
  return s.y > 0 ? s.x / s.y : 1.0f;
}

Vec3 Camera::world_to_viewport_point(Vec3 world) const {
  const Transform& t = transform();
  Vec3 view = t.rotation().inverse().rotate(world - t.position());
  float half_h = orthographic_size;
  float half_w = orthographic_size * aspect();
  // At size 5, a point 5 units up the camera's own y axis gets 5 / 10 + 0.5 = 1, the top edge.
  return {view.x / (2 * half_w) + 0.5f, view.y / (2 * half_h) + 0.5f, view.z};
}

Vec3 Camera::viewport_to_world_point(Vec3 vp) const {
  const Transform& t = transform();
  float half_h = orthographic_size;
  float half_w = orthographic_size * aspect();
  Vec3 view{(vp.x - 0.5f) * 2 * half_w, (vp.y - 0.5f) * 2 * half_h, vp.z};
  // Rotates before translating, the reverse of world_to_viewport_point's order.
  return t.position() + t.rotation().rotate(view);
}

Vec3 Camera::world_to_screen_point(Vec3 world) const {
  Vec3 vp = world_to_viewport_point(world);
  Vec2 s = pixel_size();
  return {vp.x * s.x, vp.y * s.y, vp.z};
}

Vec3 Camera::screen_to_world_point(Vec3 screen) const {
  Vec2 s = pixel_size();
  // A zero dimension gives viewport 0, the left or bottom edge.
  return viewport_to_world_point({s.x > 0 ? screen.x / s.x : 0, s.y > 0 ? screen.y / s.y : 0,
                                  screen.z});
}

Camera* Camera::main() {
  Engine* e = Engine::current();
  // Engine::scene() dereferences its pointer, so an active scene must be confirmed first.
  if (!e || !e->has_active_scene()) return nullptr;
  return e->scene().main_camera();
}

}  // namespace engine
