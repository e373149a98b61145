// Colliders: their shapes, and which body (if any) each one belongs to.
//
// A collider belongs to the nearest RigidBody on its object or above it. Solid colliders are
// gathered into the body's shape; trigger colliders follow the body as volumes. Colliders with
// no body above them are fixed. Shapes take the object's world scale when they are built (a
// sphere the largest axis, a capsule x/z for its radius and y for its height).
#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/physics/internal.h"

namespace engine {

using namespace physics_detail;

// A template's colliders are never registered, so the enable, disable and destroy hooks all skip
// them alike. For other objects add_collider ignores a component it already holds, so enabling
// twice is harmless.
void Collider::on_enable() {
  if (object().is_template()) return;
  scene().physics().impl().add_collider(*this);
}

void Collider::on_disable() {
  if (object().is_template()) return;
  scene().physics().impl().remove_collider(*this);
}

// A collider that was disabled first is already gone from the list; remove_collider then finds
// nothing and returns.
void Collider::on_destroy() {
  if (object().is_template()) return;
  scene().physics().impl().remove_collider(*this);
}

namespace physics_detail {

namespace {

// The ranks order the modes as Average < Minimum < Multiply < Maximum, and build_shape stores them
// in the surface. The return after the switch covers a value outside the enum.
uint8_t rank_of(Combine c) {
  switch (c) {
    case Combine::Average: return 0;
    case Combine::Minimum: return 1;
    case Combine::Multiply: return 2;
    case Combine::Maximum: return 3;
  }
  return 0;
}

Vec3 abs3(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Reads the sizes back from the finished Bullet shape, so scale and minimum sizes are already in
// them. The casts rely on c.kind matching the shape's real type. rebuild_body uses the result as
// the collider's share of the body's mass.
float volume_of(const ColliderState& c, const btCollisionShape& s) {
  switch (c.kind) {
    case ShapeKind::Sphere: {
      float r = static_cast<const btSphereShape&>(s).getRadius();
      return 4.0f / 3.0f * kPi * r * r * r;
    }
    case ShapeKind::Box: {
      btVector3 h = static_cast<const btBoxShape&>(s).getHalfExtentsWithMargin();
      return 8 * h.x() * h.y() * h.z();
    }
    case ShapeKind::Capsule: {
      auto& cap = static_cast<const btCapsuleShape&>(s);
      // getHalfHeight covers only the straight part, and the two caps add up to one sphere. Radius
      // 0.5 with a straight part of 1 gives 0.785 + 0.524 = 1.309.
      float r = cap.getRadius(), h = 2 * cap.getHalfHeight();
      return kPi * r * r * h + 4.0f / 3.0f * kPi * r * r * r;
    }
    case ShapeKind::None: break;
  }
  return 0;
}

// Half of the shape's thinnest part, z included for a box. rebuild_body keeps the smallest value
// among the parts, and apply_ccd derives its motion threshold and default swept radius from it.
float inner_radius_of(const ColliderState& c, const btCollisionShape& s) {
  switch (c.kind) {
    case ShapeKind::Sphere: return static_cast<const btSphereShape&>(s).getRadius();
    case ShapeKind::Box: {
      btVector3 h = static_cast<const btBoxShape&>(s).getHalfExtentsWithMargin();
      return std::min({h.x(), h.y(), h.z()});
    }
    case ShapeKind::Capsule: return static_cast<const btCapsuleShape&>(s).getRadius();
    case ShapeKind::None: break;
  }
  return 0;
}

}  // namespace

// For a body, index is the child number in its compound. A body with a single shape has no
// compound, so whatever index comes in is replaced by 0. The result is null for volumes, for an
// index out of range and for a child that was detached since the last rebuild.
const Surface* surface_of(const btCollisionObject* o, int index) {
  switch (o->getUserIndex()) {
    case kKindStatic: return &static_cast<const ColliderState*>(o->getUserPointer())->surface;
    case kKindBody: {
      auto* b = static_cast<const BodyState*>(o->getUserPointer());
      if (!b->compound) index = 0;
      if (index < 0 || index >= int(b->children.size()) || !b->children[index]) return nullptr;
      return &b->children[index]->surface;
    }
    default: return nullptr;
  }
}

// Keeps the list sorted by creation index, whatever order the colliders are enabled in. A
// component of none of the three known types keeps its kind and resolve leaves it Off.
void WorldState::add_collider(Collider& comp) {
  for (auto& c : colliders)
    if (c->comp == &comp) return;
  auto c = std::make_unique<ColliderState>();
  c->comp = &comp;
  c->obj = &comp.object();
  c->order = comp.creation_index();
  if (dynamic_cast<SphereCollider*>(&comp))
    c->kind = ShapeKind::Sphere;
  else if (dynamic_cast<BoxCollider*>(&comp))
    c->kind = ShapeKind::Box;
  else if (dynamic_cast<CapsuleCollider*>(&comp))
    c->kind = ShapeKind::Capsule;
  // Taken before the move below: the list then owns the state, but the state itself stays at the
  // same address.
  ColliderState& ref = *c;
  c->key = chain_key(c->obj);
  auto at = std::upper_bound(colliders.begin(), colliders.end(), c->order,
                             [](uint64_t o, const auto& x) { return o < x->order; });
  colliders.insert(at, std::move(c));
  resolve(ref);
}

void WorldState::remove_collider(Collider& comp) {
  auto it = std::find_if(colliders.begin(), colliders.end(),
                         [&](const auto& c) { return c->comp == &comp; });
  if (it == colliders.end()) return;
  // Held here so that the state outlives its removal from the list; detach still needs its role,
  // body and shape.
  std::unique_ptr<ColliderState> gone = std::move(*it);
  colliders.erase(it);
  detach(*gone, true);
  flush_dying_leaves();
}

// Works out role and body afresh and reattaches only when one of them changed. The search starts
// at the collider's own object and stops at the first RigidBody. If that body is not in this
// world, for example because it is disabled, the collider goes Off; it neither becomes fixed nor
// looks for a body higher up.
void WorldState::resolve(ColliderState& c) {
  Role role = Role::Off;
  BodyState* body = nullptr;
  if (c.kind != ShapeKind::None) {
    bool trigger = c.comp->is_trigger;
    RigidBody* rb = nullptr;
    for (Object* o = c.obj; o && !rb; o = o->parent()) rb = o->get_component<RigidBody>();
    if (!rb) {
      role = trigger ? Role::Volume : Role::Static;
    } else if (BodyState* b = rb->impl(); b && b->world == this) {
      body = b;
      role = trigger ? Role::Zone : Role::Part;
    }
  }
  if (role == c.role && body == c.body) return;
  detach(c, true);
  c.role = role;
  c.body = body;
  attach(c);
}

// Undoes what attach did for the current role and leaves the collider Off, with no shape, object
// or body. Calling it on a collider that is already Off is fine. tell_volumes matters only for a
// solid part.
void WorldState::detach(ColliderState& c, bool tell_volumes) {
  switch (c.role) {
    case Role::Part: {
      drop_overlaps_of(c, false, tell_volumes);
      BodyState& b = *c.body;
      b.parts.erase(std::remove(b.parts.begin(), b.parts.end(), &c), b.parts.end());
      // The entry is nulled, not erased, because positions in children match the compound's child
      // numbers. Dropping child 1 of 0, 1, 2 must leave child 2 at index 2 until the rebuild.
      for (auto& ch : b.children)
        if (ch == &c) ch = nullptr;
      // The compound may point at the shape until the body is rebuilt before the next step.
      if (c.shape) b.graveyard.push_back(std::move(c.shape));
      b.rebuild = true;
      break;
    }
    case Role::Zone: {
      drop_overlaps_of(c, true, false);
      BodyState& b = *c.body;
      b.zones.erase(std::remove(b.zones.begin(), b.zones.end(), &c), b.zones.end());
      break;
    }
    case Role::Static:
      // The world holds a bare pointer to the object, so it must be taken out before solo is reset
      // below.
      if (c.in_world) world->removeCollisionObject(c.solo.get());
      c.in_world = false;
      break;
    case Role::Volume: drop_overlaps_of(c, true, false); break;
    case Role::Off: break;
  }
  volume_pairs_stale = true;
  c.box.reached = false;
  c.solo.reset();
  c.shape.reset();
  c.role = Role::Off;
  c.body = nullptr;
  c.child = -1;
  c.key = chain_key(c.obj);
}

// Expects role and body to be set already and nothing left over from an earlier role, which is why
// resolve calls detach first. The signature comes before build_shape, which reads its sizes from
// there.
void WorldState::attach(ColliderState& c) {
  volume_pairs_stale = true;
  if (c.role == Role::Off) {
    c.key = chain_key(c.obj);
    return;
  }
  c.sig = current_sig(c, true);
  build_shape(c);
  switch (c.role) {
    case Role::Part: {
      BodyState& b = *c.body;
      auto at = std::upper_bound(b.parts.begin(), b.parts.end(), c.order,
                                 [](uint64_t o, const ColliderState* x) { return o < x->order; });
      b.parts.insert(at, &c);
      // The part is not in Bullet yet: rebuild_body puts it into the body's shape, reusing the
      // shape built above.
      b.rebuild = true;
      c.key = chain_key(c.obj, b.obj);
      compute_rel(c);
      break;
    }
    case Role::Zone: {
      BodyState& b = *c.body;
      build_solo(c);
      auto at = std::upper_bound(b.zones.begin(), b.zones.end(), c.order,
                                 [](uint64_t o, const ColliderState* x) { return o < x->order; });
      b.zones.insert(at, &c);
      c.key = chain_key(c.obj, b.obj);
      compute_rel(c);
      // A zone is placed from Bullet's transform of the body, not from the object's, and is not
      // added to the Bullet world here.
      c.solo->setWorldTransform(b.rb->getWorldTransform() * c.rel);
      break;
    }
    case Role::Static:
      build_solo(c);
      c.key = chain_key(c.obj);
      place_solo(c);
      // Placed first, because Bullet computes the object's box from its transform as it is added.
      world->addCollisionObject(c.solo.get(), group_of(*c.obj), mask_of(*c.obj));
      c.in_world = true;
      c.layer_version = c.obj->layer_version();
      break;
    case Role::Volume:
      build_solo(c);
      c.key = chain_key(c.obj);
      place_solo(c);
      break;
    case Role::Off: break;
  }
}

// Compares field by field with what current_sig would return, so a field added to one must be
// added to the other. Materials are compared by pointer, not by their values. Without with_scale
// the world scale is neither computed nor compared.
bool WorldState::sig_unchanged(const ColliderState& c, bool with_scale) const {
  const ShapeSig& was = c.sig;
  const Collider& comp = *c.comp;
  if (was.kind != c.kind || was.trigger != comp.is_trigger || !(was.center == comp.center) ||
      was.material != comp.material.get())
    return false;
  switch (c.kind) {
    case ShapeKind::Sphere:
      if (!(was.dims == Vec3{static_cast<const SphereCollider&>(comp).radius, 0, 0})) return false;
      break;
    case ShapeKind::Box:
      if (!(was.dims == static_cast<const BoxCollider&>(comp).size)) return false;
      break;
    case ShapeKind::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(comp);
      if (!(was.dims == Vec3{cap.radius, cap.height, 0})) return false;
      break;
    }
    case ShapeKind::None:
      if (!(was.dims == Vec3{})) return false;
      break;
  }
  return !with_scale || was.scale == abs3(c.obj->transform().lossy_scale());
}

ShapeSig WorldState::current_sig(const ColliderState& c, bool with_scale) const {
  ShapeSig s;
  s.kind = c.kind;
  s.trigger = c.comp->is_trigger;
  s.center = c.comp->center;
  s.material = c.comp->material.get();
  switch (c.kind) {
    case ShapeKind::Sphere: s.dims = {static_cast<SphereCollider*>(c.comp)->radius, 0, 0}; break;
    case ShapeKind::Box: s.dims = static_cast<BoxCollider*>(c.comp)->size; break;
    case ShapeKind::Capsule: {
      auto* cap = static_cast<CapsuleCollider*>(c.comp);
      s.dims = {cap->radius, cap->height, 0};
      break;
    }
    case ShapeKind::None: break;
  }
  // Without with_scale the stored scale is carried over. The scale is taken without signs, so a
  // mirrored object gets the same shape.
  s.scale = with_scale ? abs3(c.obj->transform().lossy_scale()) : c.sig.scale;
  return s;
}

// Builds from c.sig alone, then fills the surface, volume and inner radius that depend on the
// shape. Sizes are held at kMin or more, so a zero size or scale still gives a usable shape.
void WorldState::build_shape(ColliderState& c) {
  const ShapeSig& s = c.sig;
  constexpr float kMin = 1e-4f;
  switch (c.kind) {
    case ShapeKind::Sphere: {
      float r = std::fabs(s.dims.x) * std::max({s.scale.x, s.scale.y, s.scale.z});
      c.shape = std::make_unique<btSphereShape>(std::max(r, kMin));
      break;
    }
    case ShapeKind::Box: {
      Vec3 h = scale(abs3(s.dims), s.scale) * 0.5f;
      btVector3 half(std::max(h.x, kMin), std::max(h.y, kMin), std::max(h.z, kMin));
      auto box = std::make_unique<btBoxShape>(half);
      // Bullet keeps the margin inside the box; thin boxes need a thinner one.
      float margin = std::min(0.04f, 0.5f * std::min({half.x(), half.y(), half.z()}));
      // Half extents of 0.5, 0.5 and 0.02 give a margin of 0.01; a box with no half extent under
      // 0.08 gets 0.04. The outer size stays the same.
      box->setMargin(margin);
      c.shape = std::move(box);
      break;
    }
    case ShapeKind::Capsule: {
      float r = std::fabs(s.dims.x) * std::max(s.scale.x, s.scale.z);
      float h = std::fabs(s.dims.y) * s.scale.y;
      r = std::max(r, kMin);
      // The collider's height includes the caps, while Bullet wants only the straight part. Radius
      // 0.5 and height 2 give 1; height 0.5 would give -0.5 and is held at 0, which leaves a
      // sphere. The radius must be clamped before it is subtracted.
      c.shape = std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2 * r));
      break;
    }
    case ShapeKind::None: c.shape.reset(); return;
  }
  PhysicMaterial m = s.material ? *s.material : PhysicMaterial{};
  c.surface.friction = m.friction;
  c.surface.bounce = m.bounciness;
  c.surface.friction_rank = rank_of(m.friction_combine);
  c.surface.bounce_rank = rank_of(m.bounce_combine);
  c.body_volume = volume_of(c, *c.shape);
  c.inner_radius = inner_radius_of(c, *c.shape);
}

// Needs the role, shape and surface to be set. The object keeps bare pointers to the state and its
// shape, so both must outlive it.
void WorldState::build_solo(ColliderState& c) {
  c.solo = std::make_unique<btCollisionObject>();
  c.solo->setCollisionShape(c.shape.get());
  c.solo->setUserPointer(&c);
  c.solo->setFriction(c.surface.friction);
  c.solo->setRestitution(c.surface.bounce);
  if (c.role == Role::Static) {
    c.solo->setUserIndex(kKindStatic);
    c.solo->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                              btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    // Fixed objects rest, so that Bullet neither refreshes their boxes nor tests them against
    // sleeping bodies.
    c.solo->setActivationState(ISLAND_SLEEPING);
  } else {
    c.solo->setUserIndex(kKindVolume);
    c.solo->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
  }
}

void WorldState::place_solo(ColliderState& c) {
  const Transform& t = c.obj->transform();
  btTransform x(to_bt(t.rotation()), to_bt(t.transform_point(c.comp->center)));
  c.solo->setWorldTransform(x);
  c.solo->setInterpolationWorldTransform(x);
  // Skipped while attach places a new object, since it is not in the world yet. Later moves need
  // it, because Bullet does not refresh the box of a resting object.
  if (c.in_world) world->updateSingleAabb(c.solo.get());
}

// Gives the collider's place in the body's frame; c.body must be set. Any change here also marks
// the body's zones as not placed.
void WorldState::compute_rel(ColliderState& c) {
  c.body->zones_placed = false;
  const Transform& ct = c.obj->transform();
  if (c.obj == c.body->obj) {
    // On the body's own object the two rotations cancel, so only the scaled centre remains: centre
    // (1, 0, 0) at scale 2 gives (2, 0, 0).
    c.rel = btTransform(btQuaternion::getIdentity(),
                        to_bt(scale(ct.lossy_scale(), c.comp->center)));
    return;
  }
  const Transform& bt = c.body->obj->transform();
  btTransform tb(to_bt(bt.rotation()), to_bt(bt.position()));
  btTransform tc(to_bt(ct.rotation()), to_bt(ct.transform_point(c.comp->center)));
  // The body's scale is left out of tb, so rel is in world units. With the body at (1, 0, 0)
  // turned 90 degrees about z and the collider's centre at (1, 2, 0), the offset (0, 2, 0) turns
  // back into (2, 0, 0).
  c.rel = tb.inverse() * tc;
}

}  // namespace physics_detail
}  // namespace engine
