// A bare Bullet twin of a running scene's physics: the same shapes, masses, surfaces, layers,
// placements and body settings, in a world of its own, with nothing of our layer around it, and
// nothing in it that our world does not do (its fixed blocks rest, as ours do; pairs that cannot
// touch are left out, as ours are).
//
// It is driven by a recording of the scene's own bodies: just before each of the scene's Bullet
// steps, what every body was then (placement, speeds, the forces on it, asleep or awake,
// kinematic or not). Stepping the twin through the recording sets on each body only what differs
// from what its own last step left (what the game did between two steps: walking, strikes, jumps,
// resets), so the twin's Bullet does the very work the scene's Bullet did, step for step. With
// `query_volumes` it also asks, after each step, what overlaps each trigger volume, as our world
// does (overlap_query.h).
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics.h"
#include "engine/physics/internal.h"
#include "overlap_query.h"

namespace bench {

// A copy of a shape of ours (a compound of spheres, boxes and capsules, or one of those), so
// that the twin outlives the scene it was copied from.
inline std::unique_ptr<btCollisionShape> clone_shape(const btCollisionShape* s) {
  std::unique_ptr<btCollisionShape> c;
  switch (s->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      c = std::make_unique<btSphereShape>(static_cast<const btSphereShape*>(s)->getRadius());
      break;
    case BOX_SHAPE_PROXYTYPE:
      c = std::make_unique<btBoxShape>(
          static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin());
      break;
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* cap = static_cast<const btCapsuleShape*>(s);
      c = std::make_unique<btCapsuleShape>(cap->getRadius(), 2 * cap->getHalfHeight());
      break;
    }
    case COMPOUND_SHAPE_PROXYTYPE: {
      auto* from = static_cast<const btCompoundShape*>(s);
      auto to = std::make_unique<btCompoundShape>(false, from->getNumChildShapes());
      for (int i = 0; i < from->getNumChildShapes(); ++i)
        to->addChildShape(from->getChildTransform(i),
                          clone_shape(from->getChildShape(i)).release());
      c = std::move(to);
      break;
    }
    default: c = std::make_unique<btEmptyShape>(); break;
  }
  c->setMargin(s->getMargin());
  return c;
}

inline void free_shape(btCollisionShape* s) {
  if (s->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
    auto* c = static_cast<btCompoundShape*>(s);
    for (int i = 0; i < c->getNumChildShapes(); ++i) delete c->getChildShape(i);
  }
}

// What a world's last step worked on: the pairs its broadphase kept, the pairs it computed
// contacts for (manifolds) and the contact points it solved.
struct StepWork {
  int pairs = 0, manifolds = 0, points = 0, awake = 0;
  bool operator==(const StepWork&) const = default;
};

inline StepWork work_of(btCollisionWorld& w) {
  StepWork s;
  s.pairs = w.getPairCache()->getNumOverlappingPairs();
  btDispatcher* d = w.getDispatcher();
  s.manifolds = d->getNumManifolds();
  for (int i = 0; i < s.manifolds; ++i) s.points += d->getManifoldByIndexInternal(i)->getNumContacts();
  for (int i = 0; i < w.getNumCollisionObjects(); ++i) {
    const btCollisionObject* o = w.getCollisionObjectArray()[i];
    if (!o->isStaticObject() && o->isActive()) ++s.awake;
  }
  return s;
}

class BareTwin {
 public:
  // What a body was just before a step.
  struct BodyRecord {
    btTransform t, interp;
    btVector3 v, w, force, torque, gravity;
    float inv_mass;
    btVector3 inv_inertia;
    int flags, rb_flags, activation, group, mask;
    float deactivation;
    bool in_world;
  };
  using StepRecord = std::vector<BodyRecord>;  // one per twin body, in the twin's order

  explicit BareTwin(bool query_volumes = false) : query_volumes_(query_volumes) {}

  // Starts recording the source world: what its bodies are just before each of its steps. The
  // twin copies the world as it is at its next step (its bodies and colliders all in place).
  // The recording is the twin's script.
  void record(engine::PhysicsWorld& source) {
    source.impl().before_bullet_step = [this](engine::physics_detail::WorldState& w) {
      if (sources_.empty()) copy(w);
      script_.push_back(read(w));
      // What the source's step before this one worked on.
      if (script_.size() > 1) source_work_.push_back(work_of(*w.world));
    };
  }
  static void stop_recording(engine::PhysicsWorld& source) {
    source.impl().before_bullet_step = nullptr;
  }

 private:
  void copy(engine::physics_detail::WorldState& w) {
    using namespace engine::physics_detail;
    box_sphere_.m_swapped = true;
    dispatcher_.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                            &sphere_box_);
    dispatcher_.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                            &box_sphere_);
    world_.setGravity(w.world->getGravity());
    world_.setForceUpdateAllAabbs(false);
    world_.getSolverInfo() = w.world->getSolverInfo();
    world_.getPairCache()->setOverlapFilterCallback(&filter_);

    for (BodyState* b : w.bodies) {
      if (!b->rb) continue;
      btRigidBody* src = b->rb.get();
      btCollisionShape* shape = own(src->getCollisionShape());
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
      info.m_startWorldTransform = src->getWorldTransform();
      info.m_friction = src->getFriction();
      info.m_restitution = src->getRestitution();
      info.m_linearDamping = src->getLinearDamping();
      info.m_angularDamping = src->getAngularDamping();
      auto rb = std::make_unique<btRigidBody>(info);
      rb->setLinearFactor(src->getLinearFactor());
      rb->setAngularFactor(src->getAngularFactor());
      rb->setSleepingThresholds(src->getLinearSleepingThreshold(),
                                src->getAngularSleepingThreshold());
      rb->setCcdMotionThreshold(src->getCcdMotionThreshold());
      rb->setCcdSweptSphereRadius(src->getCcdSweptSphereRadius());
      sources_.push_back(b);
      for (ColliderState* z : b->zones)
        if (z->solo)
          zones_.push_back({own(z->solo->getCollisionShape()), rb.get(), z->rel, nullptr,
                            w.group_of(*z->obj), w.mask_of(*z->obj)});
      bodies_.push_back(std::move(rb));
      in_world_.push_back(false);
    }
    StepRecord now = read(w);
    for (size_t k = 0; k < bodies_.size(); ++k) set(k, now[k], true);
    for (auto& c : w.colliders) {
      if (c->role == Role::Static && c->in_world && c->solo) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(own(c->solo->getCollisionShape()));
        o->setWorldTransform(c->solo->getWorldTransform());
        o->setFriction(c->solo->getFriction());
        o->setRestitution(c->solo->getRestitution());
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        o->setActivationState(ISLAND_SLEEPING);
        auto* handle = c->solo->getBroadphaseHandle();
        world_.addCollisionObject(o.get(), handle->m_collisionFilterGroup,
                                  handle->m_collisionFilterMask);
        fixed_.push_back(std::move(o));
      } else if (c->role == Role::Volume && c->solo) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(own(c->solo->getCollisionShape()));
        o->setWorldTransform(c->solo->getWorldTransform());
        o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                             btCollisionObject::CF_STATIC_OBJECT);
        pairs_.add_volume(o.get(), nullptr, w.group_of(*c->obj), w.mask_of(*c->obj));
        volumes_.push_back(std::move(o));
      }
    }
    for (Zone& z : zones_) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(z.shape);
      o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                           btCollisionObject::CF_STATIC_OBJECT);
      z.obj = o.get();
      pairs_.add_volume(o.get(), z.owner, z.group, z.mask);
      volumes_.push_back(std::move(o));
    }
    for (auto& b : bodies_) pairs_.add_body(b.get());
  }

 public:
  ~BareTwin() {
    for (size_t k = 0; k < bodies_.size(); ++k)
      if (in_world_[k]) world_.removeRigidBody(bodies_[k].get());
    for (auto& f : fixed_) world_.removeCollisionObject(f.get());
    bodies_.clear();
    fixed_.clear();
    volumes_.clear();
    for (auto& s : shapes_) free_shape(s.get());
  }

  size_t script_steps() const { return script_.size(); }
  // The source's work in each recorded step but the last.
  const std::vector<StepWork>& source_work() const { return source_work_; }

  // One step of the script: the bodies brought to what the source's were, then Bullet's step
  // (and the volumes asked, with query_volumes).
  void step() {
    if (i_ < script_.size()) {
      const StepRecord& r = script_[i_];
      for (size_t k = 0; k < bodies_.size(); ++k) set(k, r[k], false);
    }
    world_.stepSimulation(0.02f, 0, 0.02f);
    for (size_t k = 0; k < bodies_.size(); ++k)
      if (in_world_[k] && bodies_[k]->isActive()) world_.updateSingleAabb(bodies_[k].get());
    ++i_;
    if (!query_volumes_) return;
    for (Zone& z : zones_) z.obj->setWorldTransform(z.owner->getWorldTransform() * z.rel);
    pairs_.query(world_, hits_);
  }
  void rewind() { i_ = 0; }
  size_t hits() const { return hits_.size(); }
  btDiscreteDynamicsWorld& world() { return world_; }

 private:
  struct Zone {
    btCollisionShape* shape;
    btRigidBody* owner;
    btTransform rel;
    btCollisionObject* obj = nullptr;
    int group = -1, mask = -1;
  };

  btCollisionShape* own(const btCollisionShape* s) {
    shapes_.push_back(clone_shape(s));
    return shapes_.back().get();
  }

  StepRecord read(engine::physics_detail::WorldState& w) const {
    StepRecord r(sources_.size());
    for (size_t k = 0; k < sources_.size(); ++k) {
      const btRigidBody& b = *sources_[k]->rb;
      BodyRecord& x = r[k];
      x.t = b.getWorldTransform();
      x.interp = b.getInterpolationWorldTransform();
      x.v = b.getLinearVelocity();
      x.w = b.getAngularVelocity();
      x.force = b.getTotalForce();
      x.torque = b.getTotalTorque();
      x.gravity = b.getGravity();
      x.inv_mass = b.getInvMass();
      x.inv_inertia = b.getInvInertiaDiagLocal();
      x.flags = b.getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
      x.rb_flags = b.getFlags();
      x.activation = b.getActivationState();
      x.deactivation = b.getDeactivationTime();
      x.in_world = sources_[k]->in_world && sources_[k]->world == &w;
      const btBroadphaseProxy* h = b.getBroadphaseHandle();
      x.group = h ? h->m_collisionFilterGroup : 0;
      x.mask = h ? h->m_collisionFilterMask : 0;
    }
    return r;
  }

  template <class T>
  static bool differ(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) != 0;
  }

  // Sets what differs from the body's own state.
  void set(size_t k, const BodyRecord& x, bool all) {
    btRigidBody& b = *bodies_[k];
    bool mode = all || x.flags != b.getCollisionFlags() || x.inv_mass != b.getInvMass() ||
                differ(x.inv_inertia, b.getInvInertiaDiagLocal());
    bool rejoin = mode || x.in_world != in_world_[k] ||
                  (x.in_world && (x.group != b.getBroadphaseHandle()->m_collisionFilterGroup ||
                                  x.mask != b.getBroadphaseHandle()->m_collisionFilterMask));
    if (rejoin && in_world_[k]) {
      world_.removeRigidBody(&b);
      in_world_[k] = false;
    }
    if (mode) {
      btVector3 ii = x.inv_inertia;
      btVector3 inertia(ii.x() > 0 ? 1 / ii.x() : 0, ii.y() > 0 ? 1 / ii.y() : 0,
                        ii.z() > 0 ? 1 / ii.z() : 0);
      b.setMassProps(x.inv_mass > 0 ? 1 / x.inv_mass : 0, inertia);
      b.setCollisionFlags(x.flags);
    }
    if (rejoin && x.in_world) {
      world_.addRigidBody(&b, x.group, x.mask);
      in_world_[k] = true;
    }
    if (x.rb_flags != b.getFlags()) b.setFlags(x.rb_flags);
    if (differ(x.gravity, b.getGravity())) b.setGravity(x.gravity);
    if (all || differ(x.t, b.getWorldTransform())) b.setWorldTransform(x.t);
    if (all || differ(x.interp, b.getInterpolationWorldTransform()))
      b.setInterpolationWorldTransform(x.interp);
    if (differ(x.v, b.getLinearVelocity())) b.setLinearVelocity(x.v);
    if (differ(x.w, b.getAngularVelocity())) b.setAngularVelocity(x.w);
    if (differ(x.force, b.getTotalForce()) || differ(x.torque, b.getTotalTorque())) {
      b.clearForces();
      b.applyCentralForce(x.force);
      b.applyTorque(x.torque);
    }
    if (x.activation != b.getActivationState()) b.forceActivationState(x.activation);
    if (x.deactivation != b.getDeactivationTime()) b.setDeactivationTime(x.deactivation);
  }

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  btSphereBoxCollisionAlgorithm::CreateFunc sphere_box_, box_sphere_;
  engine::physics_detail::PairFilter filter_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<engine::physics_detail::BodyState*> sources_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<bool> in_world_;
  std::vector<std::unique_ptr<btCollisionObject>> fixed_, volumes_;
  std::vector<Zone> zones_;
  std::vector<StepRecord> script_;
  std::vector<StepWork> source_work_;
  VolumePairs pairs_;
  std::vector<const btCollisionObject*> hits_;
  bool query_volumes_ = false;
  size_t i_ = 0;
};

}  // namespace bench
