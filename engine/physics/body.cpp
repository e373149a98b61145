// Rigid bodies: the component, its Bullet body, and how its settings map onto Bullet.
//
// Mapping of the settings:
//   drag d            the velocity is multiplied by (1 - d * step) each step (0 when d * step
//                     >= 1); angular drag likewise for the turn speed
//   sleep threshold   a speed in units a second: once the body moves slower than that, and the
//                     rim of its shape turns slower than that, for Bullet's usual 2 seconds, it
//                     falls asleep; its velocity then reads exactly zero
//   continuous        a swept sphere of 0.8 of the body's thinnest part (or of the given swept
//                     radius) is cast along any move longer than half of that part, so a fast
//                     body stops at what it would hit
//   kinematic         mass 0 for Bullet, never asleep; it is moved only by placing its object,
//                     and a move of up to half a unit a step pushes what is in the way with the
//                     speed of the move; a longer move, or any move of a body that does not
//                     push at speed, is a jump (it pushes with no speed)
//   max speed         after each step the linear velocity is scaled down to it
//   freeze rotation   no turning at all; otherwise only about z
// A body's mass is shared out among its colliders by volume for its inertia; it turns about its
// object's origin.
#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/physics/internal.h"

namespace engine {

using namespace physics_detail;

namespace {
// A kinematic body placed farther than this in one step jumps instead of sweeping.
constexpr float kKinematicJump = 0.5f;
}  // namespace

// ---------------------------------------------------------------- Bullet settings

namespace physics_detail {

void apply_mass(BodyState& b) {
  if (b.comp->is_kinematic()) return;
  float m = b.comp->mass();
  b.rb->setMassProps(m, b.inertia_per_mass * m);
  b.rb->updateInertiaTensor();
}

void apply_mode(BodyState& b) {
  btRigidBody& rb = *b.rb;
  if (b.comp->is_kinematic()) {
    rb.setMassProps(0, btVector3(0, 0, 0));
    rb.setCollisionFlags((rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                         btCollisionObject::CF_KINEMATIC_OBJECT);
    // A kinematic body that falls asleep stops pushing.
    rb.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    rb.setCollisionFlags(rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                    btCollisionObject::CF_STATIC_OBJECT));
    apply_mass(b);
    rb.forceActivationState(ACTIVE_TAG);
    rb.setDeactivationTime(0);
  }
  rb.setLinearVelocity(btVector3(0, 0, 0));
  rb.setAngularVelocity(btVector3(0, 0, 0));
  rb.clearForces();
  rb.setInterpolationWorldTransform(rb.getWorldTransform());
  rb.setInterpolationLinearVelocity(btVector3(0, 0, 0));
  rb.setInterpolationAngularVelocity(btVector3(0, 0, 0));
}

void apply_gravity(BodyState& b) {
  btRigidBody& rb = *b.rb;
  if (b.comp->use_gravity()) {
    rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(to_bt(b.obj->scene().physics().gravity()));
  } else {
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0, 0, 0));
  }
}

void apply_damping(BodyState& b, float step) {
  if (!(step > 0)) step = Engine::current() ? engine::time().fixed_delta_time() : 0.02f;
  // Bullet scales the velocity by (1 - damping)^step each step.
  auto convert = [step](float drag) {
    if (!(drag > 0)) return 0.0f;
    float keep = 1 - drag * step;
    if (keep <= 0) return 1.0f;
    return 1 - std::pow(keep, 1 / step);
  };
  b.rb->setDamping(convert(b.comp->drag()), convert(b.comp->angular_drag()));
}

void apply_sleep_thresholds(BodyState& b) {
  float v = b.comp->sleep_threshold();
  b.rb->setSleepingThresholds(v, v / std::max(b.bound_radius, 0.05f));
}

void apply_ccd(BodyState& b) {
  if (b.comp->continuous() && b.solid && b.inner_radius > 0) {
    b.rb->setCcdMotionThreshold(0.5f * b.inner_radius);
    float given = b.comp->swept_radius();
    b.rb->setCcdSweptSphereRadius(given > 0 ? given : 0.8f * b.inner_radius);
  } else {
    b.rb->setCcdMotionThreshold(0);
    b.rb->setCcdSweptSphereRadius(0);
  }
}

void apply_rotation_lock(BodyState& b) {
  if (b.comp->freeze_rotation()) {
    b.rb->setAngularFactor(btVector3(0, 0, 0));
    b.rb->setAngularVelocity(btVector3(0, 0, 0));
  } else {
    b.rb->setAngularFactor(btVector3(0, 0, 1));
  }
}

// ---------------------------------------------------------------- bodies in the world

void WorldState::add_body(BodyState& b) {
  if (b.world == this) return;
  b.world = this;
  b.placed = false;
  b.rebuild = true;
  auto at = std::upper_bound(bodies.begin(), bodies.end(), b.order,
                             [](uint64_t o, const BodyState* x) { return o < x->order; });
  bodies.insert(at, &b);
  // Its colliders find it before the next step.
  structure_dirty = true;
}

void WorldState::remove_body(BodyState& b) {
  if (b.world != this) return;
  if (b.in_world) remove_from_world(b);
  for (size_t i = 0; i < colliders.size(); ++i)
    if (colliders[i]->body == &b) detach(*colliders[i], true);
  bodies.erase(std::remove(bodies.begin(), bodies.end(), &b), bodies.end());
  b.world = nullptr;
  b.parts.clear();
  b.zones.clear();
  b.children.clear();
  structure_dirty = true;
  flush_dying_leaves();
}

void WorldState::add_to_world(BodyState& b) {
  int group = b.solid ? group_of(*b.obj) : 0;
  int mask = b.solid ? mask_of(*b.obj) : 0;
  world->addRigidBody(b.rb.get(), group, mask);
  b.in_world = true;
  volume_pairs_stale = true;
  b.layer_version = b.obj->layer_version();
  apply_gravity(b);
}

void WorldState::remove_from_world(BodyState& b) {
  world->removeRigidBody(b.rb.get());
  b.in_world = false;
  volume_pairs_stale = true;
}

void WorldState::rebuild_body(BodyState& b) {
  bool was_in = b.in_world;
  if (was_in) remove_from_world(b);
  b.rebuild = false;
  for (ColliderState* p : b.parts) {
    if (!p->shape) {
      p->sig = current_sig(*p, true);
      build_shape(*p);
    }
    p->key = chain_key(p->obj, b.obj);
    compute_rel(*p);
  }

  std::unique_ptr<btCompoundShape> old = std::move(b.compound);
  b.children.clear();
  btCollisionShape* shape = b.empty.get();
  bool single =
      b.parts.size() == 1 && b.parts[0]->obj == b.obj && b.parts[0]->comp->center == Vec3{};
  if (single) {
    shape = b.parts[0]->shape.get();
    b.parts[0]->child = 0;
    b.children.push_back(b.parts[0]);
  } else if (!b.parts.empty()) {
    // Few children: a plain list is cheaper than a tree.
    b.compound = std::make_unique<btCompoundShape>(false, int(b.parts.size()));
    for (ColliderState* p : b.parts) {
      p->child = b.compound->getNumChildShapes();
      b.compound->addChildShape(p->rel, p->shape.get());
      b.children.push_back(p);
    }
    shape = b.compound.get();
  }
  b.rb->setCollisionShape(shape);
  b.solid = !b.parts.empty();

  // Inertia for a unit mass, shared out by volume, about the object's origin.
  btVector3 inertia(0.1f, 0.1f, 0.1f);
  float bound = 0.5f, inner = 0;
  if (single) {
    b.parts[0]->shape->calculateLocalInertia(1, inertia);
    btVector3 c;
    b.parts[0]->shape->getBoundingSphere(c, bound);
    inner = b.parts[0]->inner_radius;
  } else if (!b.parts.empty()) {
    float total = 0;
    for (ColliderState* p : b.parts) total += p->body_volume;
    inertia.setValue(0, 0, 0);
    bound = 0;
    inner = b.parts[0]->inner_radius;
    for (ColliderState* p : b.parts) {
      float share = total > 0 ? p->body_volume / total : 1.0f / float(b.parts.size());
      btVector3 local;
      p->shape->calculateLocalInertia(share, local);
      const btMatrix3x3& r = p->rel.getBasis();
      const btVector3& d = p->rel.getOrigin();
      for (int j = 0; j < 3; ++j) {
        float v = 0;
        for (int k = 0; k < 3; ++k) v += r[j][k] * r[j][k] * local[k];
        inertia[j] += v + share * (d.length2() - d[j] * d[j]);
      }
      btVector3 c;
      float r_bound;
      p->shape->getBoundingSphere(c, r_bound);
      bound = std::max(bound, d.length() + r_bound);
      inner = std::min(inner, p->inner_radius);
    }
  }
  b.inertia_per_mass = inertia;
  b.bound_radius = bound;
  b.inner_radius = inner;
  b.graveyard.clear();
  old.reset();

  apply_mass(b);
  apply_ccd(b);
  apply_sleep_thresholds(b);
  add_to_world(b);
  if (was_in && !b.comp->is_kinematic()) b.rb->activate();
}

void WorldState::sync_placement(BodyState& b, bool jump) {
  ChainKey k = chain_key(b.obj);
  if (b.placed && k == b.key) return;
  b.key = k;
  const Transform& tr = b.obj->transform();
  Vec3 p = tr.position();
  Quat q = tr.rotation();
  btTransform t = b.rb->getWorldTransform();
  bool first = !b.placed;
  bool moved = false;
  // Only what the game changed is taken over, so Bullet's own values do not drift through
  // conversions when a body is walked but not turned.
  if (first || !(p == b.written_position)) {
    t.setOrigin(btVector3(p.x, p.y, 0));
    b.written_position = p;
    moved = true;
  }
  if (first || !(q == b.written_rotation)) {
    t.setRotation(to_bt(q));
    b.written_rotation = q;
    moved = true;
  }
  b.placed = true;
  if (!moved) return;
  bool kinematic = b.comp->is_kinematic();
  if (kinematic && !first && !jump &&
      (!b.comp->pushes_at_speed() ||
       (t.getOrigin() - b.rb->getWorldTransform().getOrigin()).length2() >
           kKinematicJump * kKinematicJump))
    jump = true;
  b.rb->setWorldTransform(t);
  // A kinematic body keeps where it was at the last step, so that Bullet gives it the speed of
  // the move and it pushes; a dynamic body simply is somewhere else now.
  if (!kinematic || jump || first) b.rb->setInterpolationWorldTransform(t);
  if (!kinematic) b.rb->activate();
  b.written_origin = t.getOrigin();
  b.written_basis = t.getBasis();
  if (b.in_world && !b.rb->isActive()) world->updateSingleAabb(b.rb.get());
}

}  // namespace physics_detail

// ---------------------------------------------------------------- RigidBody::Impl

RigidBody::Impl::Impl(RigidBody& owner)
    : comp(&owner), obj(&owner.object()), order(owner.creation_index()) {
  empty = std::make_unique<btEmptyShape>();
  float m = owner.mass();
  btRigidBody::btRigidBodyConstructionInfo info(m, nullptr, empty.get(), inertia_per_mass * m);
  rb = std::make_unique<btRigidBody>(info);
  rb->setUserPointer(this);
  rb->setUserIndex(kKindBody);
  rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  rb->setLinearFactor(btVector3(1, 1, 0));
  const Transform& t = obj->transform();
  Vec3 p = t.position();
  rb->setWorldTransform(btTransform(to_bt(t.rotation()), btVector3(p.x, p.y, 0)));
  apply_rotation_lock(*this);
  apply_mode(*this);
  apply_gravity(*this);
  apply_damping(*this, 0);
  apply_sleep_thresholds(*this);
  apply_ccd(*this);
}

RigidBody::Impl::~Impl() {
  if (world) world->remove_body(*this);
}

// ---------------------------------------------------------------- RigidBody

RigidBody::RigidBody(const RigidBody& o)
    : ComponentOf(o), mass_(o.mass_), drag_(o.drag_), angular_drag_(o.angular_drag_),
      sleep_threshold_(o.sleep_threshold_), freeze_rotation_(o.freeze_rotation_),
      continuous_(o.continuous_), swept_radius_(o.swept_radius_), max_speed_(o.max_speed_),
      limits_lo_(o.limits_lo_), limits_hi_(o.limits_hi_), pushes_at_speed_(o.pushes_at_speed_),
      use_gravity_(o.use_gravity_), kinematic_(o.kinematic_) {}

RigidBody::~RigidBody() = default;

void RigidBody::awake() {
  if (!impl_) impl_ = std::make_shared<Impl>(*this);
}

void RigidBody::on_enable() {
  if (impl_) scene().physics().impl().add_body(*impl_);
}

void RigidBody::on_disable() {
  if (impl_ && impl_->world) impl_->world->remove_body(*impl_);
}

void RigidBody::on_destroy() {
  if (impl_ && impl_->world) impl_->world->remove_body(*impl_);
}

void RigidBody::set_mass(float m) {
  mass_ = std::max(m, 1e-7f);
  if (impl_) apply_mass(*impl_);
}

void RigidBody::set_drag(float d) {
  drag_ = std::max(d, 0.0f);
  if (impl_) apply_damping(*impl_, impl_->world ? impl_->world->damping_step : 0);
}

void RigidBody::set_angular_drag(float d) {
  angular_drag_ = std::max(d, 0.0f);
  if (impl_) apply_damping(*impl_, impl_->world ? impl_->world->damping_step : 0);
}

void RigidBody::set_freeze_rotation(bool on) {
  freeze_rotation_ = on;
  if (impl_) apply_rotation_lock(*impl_);
}

void RigidBody::set_continuous(bool on) {
  continuous_ = on;
  if (impl_) apply_ccd(*impl_);
}

void RigidBody::set_max_speed(float v) { max_speed_ = v > 0 ? v : 0; }

void RigidBody::set_limits(Vec2 lo, Vec2 hi) {
  if (!(lo.x <= hi.x && lo.y <= hi.y)) return;
  limits_lo_ = lo;
  limits_hi_ = hi;
}

void RigidBody::clear_limits() {
  limits_lo_ = {1, 1};
  limits_hi_ = {-1, -1};
}

void RigidBody::set_swept_radius(float r) {
  swept_radius_ = r > 0 ? r : 0;
  if (impl_) apply_ccd(*impl_);
}

void RigidBody::set_use_gravity(bool on) {
  if (use_gravity_ == on) return;
  use_gravity_ = on;
  if (!impl_) return;
  apply_gravity(*impl_);
  // A body that idled with no gravity may have fallen asleep in the air.
  if (on && !kinematic_) impl_->rb->activate();
}

void RigidBody::set_kinematic(bool on) {
  if (kinematic_ == on) return;
  if (!impl_) {
    kinematic_ = on;
    return;
  }
  // Bullet keeps a body frozen or wrongly weighted when it switches in place: it leaves the
  // world, changes, and comes back. It starts from where its object is now.
  WorldState* w = impl_->world;
  bool in = impl_->in_world;
  if (in) {
    w->sync_placement(*impl_, true);
    w->remove_from_world(*impl_);
  }
  kinematic_ = on;
  apply_mode(*impl_);
  if (in) w->add_to_world(*impl_);
}

Vec3 RigidBody::velocity() const {
  return impl_ ? from_bt(impl_->rb->getLinearVelocity()) : Vec3{};
}

void RigidBody::set_velocity(Vec3 v) {
  if (!impl_ || kinematic_) return;
  v.z = 0;
  if (!(v == Vec3{})) impl_->rb->activate();
  impl_->rb->setLinearVelocity(to_bt(v));
}

Vec3 RigidBody::angular_velocity() const {
  return impl_ ? from_bt(impl_->rb->getAngularVelocity()) : Vec3{};
}

void RigidBody::set_angular_velocity(Vec3 w) {
  if (!impl_ || kinematic_) return;
  Vec3 turn{0, 0, freeze_rotation_ ? 0.0f : w.z};
  if (!(turn == Vec3{})) impl_->rb->activate();
  impl_->rb->setAngularVelocity(to_bt(turn));
}

void RigidBody::add_force(Vec3 f, ForceMode mode) {
  if (!impl_ || kinematic_ || !impl_->world) return;
  f.z = 0;
  // Bullet drops forces on a sleeping body.
  impl_->rb->activate();
  if (mode == ForceMode::Force) {
    impl_->rb->applyCentralForce(to_bt(f));
    impl_->forced = true;
  } else
    impl_->rb->applyCentralImpulse(to_bt(f));
}

void RigidBody::sleep() {
  if (!impl_ || kinematic_) return;
  impl_->rb->setActivationState(ISLAND_SLEEPING);
  impl_->rb->setLinearVelocity(btVector3(0, 0, 0));
  impl_->rb->setAngularVelocity(btVector3(0, 0, 0));
  impl_->rb->clearForces();
  impl_->forced = false;
}

void RigidBody::wake_up() {
  if (!impl_ || kinematic_) return;
  impl_->rb->activate(true);
}

bool RigidBody::is_supported() const {
  return impl_ && impl_->world && impl_->in_world &&
         impl_->supported_step == impl_->world->owner.steps() && impl_->supported_step > 0;
}

bool RigidBody::is_sleeping() const {
  return impl_ && impl_->rb->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::set_sleep_threshold(float v) {
  sleep_threshold_ = std::max(v, 0.0f);
  if (impl_) apply_sleep_thresholds(*impl_);
}

}  // namespace engine
