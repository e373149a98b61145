// The physics world: Bullet's dynamics world and the order of one fixed step.
//
// One step:
//   1. colliders and bodies that changed since the last step are brought up to date: new or
//      rebuilt shapes, layers, and placements that the game set directly (walking, placing)
//   2. Bullet's step
//   3. the bodies' new placements are written into their objects (z = 0), and the volumes that
//      follow a body are moved with it
//   4. which volumes overlap which colliders, and which bodies touch, compared with the last
//      step
//   5. the callbacks, in a stable order (see events.cpp)
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/engine.h"
#include "engine/physics/internal.h"

namespace engine {

using namespace physics_detail;

namespace physics_detail {

namespace {

float combine(float a, float b, uint8_t rank) {
  switch (rank) {
    case 1: return std::min(a, b);
    case 2: return a * b;
    case 3: return std::max(a, b);
    default: return (a + b) * 0.5f;
  }
}

// Bullet calls this for every contact point it adds or refreshes, for objects flagged with
// CF_CUSTOM_MATERIAL_CALLBACK (all of ours): the surfaces of the two colliders decide friction
// and bounce, by the stronger of their combine rules.
bool on_contact_added(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                      const btCollisionObjectWrapper* w1, int, int i1) {
  static const Surface kDefault{};
  const Surface* a = surface_of(w0->getCollisionObject(), i0);
  const Surface* b = surface_of(w1->getCollisionObject(), i1);
  if (!a) a = &kDefault;
  if (!b) b = &kDefault;
  cp.m_combinedFriction =
      combine(a->friction, b->friction, std::max(a->friction_rank, b->friction_rank));
  cp.m_combinedRestitution =
      combine(a->bounce, b->bounce, std::max(a->bounce_rank, b->bounce_rank));
  return true;
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask)) return false;
  if (!(b->m_collisionFilterGroup & a->m_collisionFilterMask)) return false;
  auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
  auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
  return !(oa->isStaticOrKinematicObject() && ob->isStaticOrKinematicObject());
}

WorldState::WorldState(PhysicsWorld& o, Scene& s) : owner(o), scene(s) {
  for (int a = 0; a < 32; ++a) {
    masks[a] = 0;
    for (int b = 0; b < 32; ++b)
      if (owner.layers_collide(a, b)) masks[a] |= 1u << unsigned(b);
  }
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  // Bullet leaves its sphere-box routine out by default and falls back on its general convex
  // test, whose contact normals wander on long boxes: a ball rolling on the pitch then reads a
  // vertical speed that is never zero, and on a very long floor it sinks in. The dedicated
  // routine is exact for a ball on a face.
  sphere_box = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
  box_sphere = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
  box_sphere->m_swapped = true;
  dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                          sphere_box.get());
  dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                          box_sphere.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<CappedWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                        config.get());
  world->state = this;
  world->setGravity(to_bt(owner.gravity()));
  // Fixed objects keep their boxes; the ones we move are refreshed by hand.
  world->setForceUpdateAllAabbs(false);
  world->getPairCache()->setOverlapFilterCallback(&filter);
  gContactAddedCallback = &on_contact_added;
}

WorldState::~WorldState() {
  // Everything leaves Bullet's world before it goes (the components normally saw to it).
  for (auto& c : colliders) {
    if (c->in_world) world->removeCollisionObject(c->solo.get());
    c->in_world = false;
  }
  for (BodyState* b : bodies) {
    if (b->in_world) world->removeRigidBody(b->rb.get());
    b->in_world = false;
    b->world = nullptr;
    b->parts.clear();
    b->zones.clear();
    b->children.clear();
  }
  colliders.clear();
}

int WorldState::group_of(const Object& o) const { return int(1u << unsigned(o.layer())); }

int WorldState::mask_of(const Object& o) const { return int(masks[o.layer()]); }

bool WorldState::scene_running() const {
  Engine* e = Engine::current();
  return e && e->has_active_scene() && &e->scene() == &scene && !scene.building();
}

void WorldState::step(float seconds) {
  if (seconds != damping_step) {
    damping_step = seconds;
    for (BodyState* b : bodies) apply_damping(*b, seconds);
  }
  // No bounce below a speed that gravity alone gives in a couple of steps, so that a resting
  // bouncy ball lies still instead of hopping forever.
  float g = owner.gravity().length();
  world->getSolverInfo().m_restitutionVelocityThreshold = std::max(0.5f, 2 * g * seconds);

  before_step();
  for (BodyState* b : bodies) {
    b->sweep_after_step = b->in_world && b->comp->continuous() && b->solid &&
                          !b->comp->is_kinematic() && !b->rb->getCollisionShape()->isConvex();
    if (b->sweep_after_step) b->before_step_origin = b->rb->getWorldTransform().getOrigin();
  }
  if (before_bullet_step) before_bullet_step(*this);
  world->stepSimulation(seconds, 0, seconds);
  last_step = seconds;
  after_step();
  detect();
  deliver();
}

void WorldState::before_step() {
  if (structure_dirty) {
    structure_dirty = false;
    for (size_t i = 0; i < colliders.size(); ++i) resolve(*colliders[i]);
  }
  bool matrix_changed = applied_matrix_version != matrix_version;
  applied_matrix_version = matrix_version;

  for (size_t i = 0; i < colliders.size(); ++i) {
    ColliderState& c = *colliders[i];
    ChainKey k = chain_key(c.obj, c.body ? c.body->obj : nullptr);
    // Under another parent it may belong to another body now.
    if (k.ids != c.key.ids) {
      resolve(c);
      k = chain_key(c.obj, c.body ? c.body->obj : nullptr);
    }
    if (c.role == Role::Off) {
      c.key = k;
      continue;
    }
    bool moved = !(k == c.key);
    // The body's own object is placed by the body every step: its scale is read each time.
    const bool with_scale = moved || (c.body && c.obj == c.body->obj);
    if (!moved && sig_unchanged(c, with_scale)) {
      if (c.role == Role::Static &&
          (matrix_changed || c.layer_version != c.obj->layer_version())) {
        c.layer_version = c.obj->layer_version();
        world->removeCollisionObject(c.solo.get());
        world->addCollisionObject(c.solo.get(), group_of(*c.obj), mask_of(*c.obj));
      }
      continue;
    }
    ShapeSig s = current_sig(c, with_scale);
    if (s.trigger != c.sig.trigger) {
      resolve(c);
      continue;
    }
    if (!(s == c.sig)) {
      switch (c.role) {
        case Role::Part:
          c.body->graveyard.push_back(std::move(c.shape));
          c.sig = s;
          build_shape(c);
          c.body->rebuild = true;
          break;
        case Role::Static:
          if (c.in_world) world->removeCollisionObject(c.solo.get());
          c.sig = s;
          build_shape(c);
          c.solo->setCollisionShape(c.shape.get());
          place_solo(c);
          world->addCollisionObject(c.solo.get(), group_of(*c.obj), mask_of(*c.obj));
          c.in_world = true;
          c.layer_version = c.obj->layer_version();
          break;
        case Role::Zone:
        case Role::Volume: {
          // The shape changes in place: what is inside stays inside, without a new enter.
          auto old = std::move(c.shape);
          c.sig = s;
          build_shape(c);
          c.solo->setCollisionShape(c.shape.get());
          break;
        }
        case Role::Off: break;
      }
    }
    if (moved) {
      c.key = k;
      switch (c.role) {
        case Role::Part:
          compute_rel(c);
          if (!c.body->rebuild && c.body->compound && c.child >= 0)
            c.body->compound->updateChildTransform(c.child, c.rel);
          break;
        case Role::Zone: compute_rel(c); break;
        case Role::Static:
        case Role::Volume: place_solo(c); break;
        case Role::Off: break;
      }
    }
    if (c.role == Role::Static &&
        (matrix_changed || c.layer_version != c.obj->layer_version())) {
      c.layer_version = c.obj->layer_version();
      world->removeCollisionObject(c.solo.get());
      world->addCollisionObject(c.solo.get(), group_of(*c.obj), mask_of(*c.obj));
    }
  }

  for (size_t i = 0; i < bodies.size(); ++i) {
    BodyState& b = *bodies[i];
    if (b.rebuild) rebuild_body(b);
    if (!b.in_world) continue;
    if (matrix_changed || b.layer_version != b.obj->layer_version()) {
      remove_from_world(b);
      add_to_world(b);
      if (!b.comp->is_kinematic()) b.rb->activate();
    }
    sync_placement(b, false);
  }
}

namespace {

// The closest fixed collider, solid and on a layer the body meets, along a sweep.
struct FixedSweep : btCollisionWorld::ClosestConvexResultCallback {
  FixedSweep(const btVector3& from, const btVector3& to, const btCollisionObject* me)
      : ClosestConvexResultCallback(from, to), me(me) {
    m_collisionFilterGroup = me->getBroadphaseHandle()->m_collisionFilterGroup;
    m_collisionFilterMask = me->getBroadphaseHandle()->m_collisionFilterMask;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == me || !o->isStaticObject() || !o->hasContactResponse()) return false;
    return ClosestConvexResultCallback::needsCollision(proxy);
  }
  // Only what the move runs into from outside: a collider the body already overlaps at the start
  // (walked into a net, say) is left to the solver to push it out of, whichever way that goes.
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
    btVector3 n = normal_in_world
                      ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (r.m_hitFraction < btScalar(1e-3) || n.dot(m_convexToWorld - m_convexFromWorld) >= 0)
      return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(r, normal_in_world);
  }
  const btCollisionObject* me;
};

// A body of several parts that moved far in one step is brought back to where its swept sphere
// first met a fixed collider, and stops moving into it. A capped body is swept only when it moved
// well beyond its cap, which only a squeeze or a push in the step itself can do: its ordinary
// moves are left to the solver as they are.
void sweep_back(btCollisionWorld& world, BodyState& b, float step) {
  btTransform t = b.rb->getWorldTransform();
  btVector3 from = b.before_step_origin, to = t.getOrigin();
  btVector3 move = to - from;
  float threshold = std::max(0.5f * b.inner_radius, 1.5f * b.comp->max_speed() * step);
  if (move.length2() <= threshold * threshold) return;
  float radius = b.comp->swept_radius() > 0 ? b.comp->swept_radius() : 0.8f * b.inner_radius;
  btSphereShape sphere(radius);
  btTransform a(btQuaternion::getIdentity(), from), z(btQuaternion::getIdentity(), to);
  FixedSweep hit(from, to, b.rb.get());
  world.convexSweepTest(&sphere, a, z, hit);
  if (!hit.hasHit()) return;
  t.setOrigin(from + move * std::max(0.0f, float(hit.m_closestHitFraction) - 0.01f));
  b.rb->setWorldTransform(t);
  b.rb->setInterpolationWorldTransform(t);
  btVector3 v = b.rb->getLinearVelocity();
  btVector3 n = hit.m_hitNormalWorld;
  float into = float(v.dot(n));
  if (into < 0) b.rb->setLinearVelocity(v - n * into);
}

// A body past its limits is put back on the nearer side, and its speed outwards is taken away.
void hold_in_limits(BodyState& b) {
  btTransform t = b.rb->getWorldTransform();
  btVector3 o = t.getOrigin(), v = b.rb->getLinearVelocity();
  Vec2 lo = b.comp->limits_lo(), hi = b.comp->limits_hi();
  bool moved = false, slowed = false;
  for (int a = 0; a < 2; ++a) {
    float p = float(o[a]), l = a == 0 ? lo.x : lo.y, h = a == 0 ? hi.x : hi.y;
    if (p >= l && p <= h) continue;
    o[a] = p < l ? l : h;
    moved = true;
    if ((p < l && v[a] < 0) || (p > h && v[a] > 0)) {
      v[a] = 0;
      slowed = true;
    }
  }
  if (!moved) return;
  t.setOrigin(o);
  b.rb->setWorldTransform(t);
  b.rb->setInterpolationWorldTransform(t);
  if (slowed) b.rb->setLinearVelocity(v);
}

}  // namespace

void CappedWorld::integrateTransforms(btScalar step) {
  if (state) state->cap_speeds();
  btDiscreteDynamicsWorld::integrateTransforms(step);
}

void WorldState::cap_speeds() {
  for (BodyState* b : bodies) {
    if (!b->in_world || b->forced || b->comp->is_kinematic()) continue;
    float cap = b->comp->max_speed();
    if (!(cap > 0)) continue;
    btVector3 v = b->rb->getLinearVelocity();
    if (v.length2() > cap * cap) b->rb->setLinearVelocity(v * (cap / v.length()));
  }
}

void WorldState::after_step() {
  for (BodyState* bp : bodies) {
    BodyState& b = *bp;
    if (!b.in_world) continue;
    const bool forced = b.forced;
    b.forced = false;
    if (b.sweep_after_step) sweep_back(*world, b, last_step);
    if (!b.comp->is_kinematic()) {
      if (float cap = b.comp->max_speed(); cap > 0 && !forced) {
        btVector3 v = b.rb->getLinearVelocity();
        if (v.length2() > cap * cap) b.rb->setLinearVelocity(v * (cap / v.length()));
      }
      if (b.comp->has_limits()) hold_in_limits(b);
      const btTransform& t = b.rb->getWorldTransform();
      bool pos = t.getOrigin() != b.written_origin;
      bool rot = !(t.getBasis() == b.written_basis);
      if (pos || rot) {
        Transform& tr = b.obj->transform();
        if (pos) tr.set_position({t.getOrigin().x(), t.getOrigin().y(), 0});
        if (rot) tr.set_rotation(from_bt(t.getRotation()));
        b.written_origin = t.getOrigin();
        b.written_basis = t.getBasis();
        b.written_position = tr.position();
        b.written_rotation = tr.rotation();
        b.key = chain_key(b.obj);
      }
      // Bullet refreshes its boxes before it moves the bodies; the volumes are asked after.
      if (b.rb->isActive()) world->updateSingleAabb(b.rb.get());
    }
    if (!b.zones.empty()) {
      const btTransform& t = b.rb->getWorldTransform();
      if (!b.zones_placed || std::memcmp(&t, &b.zones_from, sizeof t) != 0) {
        for (ColliderState* z : b.zones) z->solo->setWorldTransform(t * z->rel);
        b.zones_from = t;
        b.zones_placed = true;
      }
    }
  }
}

}  // namespace physics_detail

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene) {
  for (auto& m : layer_mask_) m = 0xffffffffu;
  impl_ = std::make_unique<Impl>(*this, scene_);
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::set_gravity(Vec3 g) {
  gravity_ = g;
  impl_->world->setGravity(to_bt(g));
  // Bullet sets it on awake bodies only; sleeping ones take it now too, for when they wake.
  for (BodyState* b : impl_->bodies) apply_gravity(*b);
}

void PhysicsWorld::set_layer_collision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  uint32_t before_a = layer_mask_[a], before_b = layer_mask_[b];
  if (collide) {
    layer_mask_[a] |= 1u << b;
    layer_mask_[b] |= 1u << a;
  } else {
    layer_mask_[a] &= ~(1u << b);
    layer_mask_[b] &= ~(1u << a);
  }
  if (layer_mask_[a] != before_a || layer_mask_[b] != before_b) {
    impl_->masks[a] = layer_mask_[a];
    impl_->masks[b] = layer_mask_[b];
    ++impl_->matrix_version;
  }
}

bool PhysicsWorld::layers_collide(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (layer_mask_[a] & (1u << b)) != 0;
}

void PhysicsWorld::step(float seconds) {
  if (!(seconds > 0)) return;
  ++steps_;
  impl_->step(seconds);
}

int PhysicsWorld::body_count() const { return int(impl_->bodies.size()); }

}  // namespace engine
