// The placement of a scene object: local position, rotation and scale relative to its parent,
// and the world placement derived from them.
//
// World placement composes as position + rotation * (scale * p) at each level, like a plain
// TRS chain (non-uniform scale under a rotated parent is approximated, as usual).
//
// UI objects carry a rectangle as well (anchors, pivot, size). For them the local position is
// the pivot's offset from the anchor reference point inside the parent's rectangle, and their
// "world" is screen pixels: the canvas root sits at the screen's centre, scaled by the canvas
// scale factor, so a UI object's world position is its pivot in screen pixels.
#pragma once

#include <cstdint>

#include "engine/math.h"

namespace engine {

class Object;

struct RectLayout {
  Vec2 anchor_min{0.5f, 0.5f};
  Vec2 anchor_max{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 size_delta{100, 100};
};

class Transform {
 public:
  explicit Transform(Object* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  // Local placement.
  Vec3 local_position() const { return local_position_; }
  void set_local_position(Vec3 p);
  Quat local_rotation() const { return local_rotation_; }
  void set_local_rotation(Quat q);
  Vec3 local_euler_angles() const { return local_rotation_.euler_angles(); }
  void set_local_euler_angles(Vec3 deg) { set_local_rotation(Quat::euler(deg)); }
  Vec3 local_scale() const { return local_scale_; }
  void set_local_scale(Vec3 s);

  // World placement.
  Vec3 position() const;
  void set_position(Vec3 p);
  Quat rotation() const;
  void set_rotation(Quat q);
  Vec3 euler_angles() const { return rotation().euler_angles(); }
  void set_euler_angles(Vec3 deg) { set_rotation(Quat::euler(deg)); }
  // World scale, ignoring rotation (product of the local scales up the chain).
  Vec3 lossy_scale() const;
  // Turns the object by Euler angles about its own axes.
  void rotate(Vec3 euler_deg);

  // A point in this object's local space, in world space, and back.
  Vec3 transform_point(Vec3 local) const;
  Vec3 inverse_transform_point(Vec3 world) const;

  // UI rectangle. Objects made with Scene::create_ui have one.
  bool is_rect() const { return has_rect_; }
  void make_rect() {
    if (has_rect_) return;
    has_rect_ = true;
    forget_world();
  }
  const RectLayout& layout() const { return layout_; }
  void set_anchors(Vec2 min, Vec2 max);
  void set_pivot(Vec2 pivot);
  void set_size_delta(Vec2 size);
  Vec2 anchored_position() const { return local_position_.xy(); }
  void set_anchored_position(Vec2 p) { set_local_position({p.x, p.y, local_position_.z}); }
  // The rectangle's width and height in its own units (after anchors stretch it).
  Vec2 rect_size() const;
  // The rectangle in local coordinates, relative to the pivot.
  Rect rect() const;

  // Bumped on every change of this transform's own local values.
  uint32_t version() const { return version_; }

 private:
  friend class Object;
  friend class Scene;
  // Offset of the anchor reference point from the parent's pivot (UI only), the parent's
  // rectangle being `parent_size`.
  Vec3 anchor_offset() const;
  Vec3 anchor_offset(const Transform* p, Vec2 parent_size) const;
  const Transform* parent() const;

  // The world placement, worked out from the parent's and kept until this transform, its parent
  // or the parent's placement changes (a serial names each working out, so a child sees that
  // its parent's changed).
  struct World {
    uint64_t serial = 0;  // 0: not worked out
    uint64_t checked_at = 0;  // the changes count when last found up to date
    uint64_t parent_serial = 0;
    const Transform* parent = nullptr;
    uint32_t version = 0;
    Vec3 position{};
    Quat rotation{};
    Vec3 scale{1, 1, 1};
    Vec2 rect_size{};
  };
  const World& world() const;
  void forget_world() {
    world_.serial = 0;
    ++changes_;
  }
  // Counts every change to any transform's values or any object's parent: while it stands
  // still, a placement found up to date is still up to date.
  static uint64_t changes_;

  Object* owner_;
  Vec3 local_position_{};
  Quat local_rotation_{};
  Vec3 local_scale_{1, 1, 1};
  RectLayout layout_{};
  bool has_rect_ = false;
  uint32_t version_ = 0;
  mutable World world_;
};

}  // namespace engine
