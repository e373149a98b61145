// A bare Bullet twin of a running scene's physics: the same shapes, masses, surfaces, layers,
// placements and body settings, in a world of its own, with nothing of our layer around it. A
// fixed script plays on it (the characters walk by placing and jump, the ball is struck and
// capped at 10 units a second). With `query_volumes` it also does what a hand-written game would
// have to for its triggers: moves the zones after each step and asks Bullet what overlaps each
// volume (a contact test per volume, which costs more than the stepping itself).
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/physics.h"
#include "engine/physics/internal.h"
#include "overlap_query.h"

namespace bench {

// Copies a running physics world into a plain Bullet world and plays a fixed script on it. The
// constructor reads the source's bodies, static colliders and volumes; step() then moves the
// characters, strikes and caps the ball, advances Bullet once and, when asked, runs the contact
// tests. Collision shapes are borrowed from the source, which must outlive the twin, while the
// bodies and collision objects are the twin's own. Check complete() before the first step(), which
// uses the ball and both characters without testing them for null.
class BareTwin {
 public:
  explicit BareTwin(engine::PhysicsWorld& source, bool query_volumes = false)
      : query_volumes_(query_volumes) {
    using namespace engine::physics_detail;
    WorldState& w = source.impl();
    // The algorithm expects the sphere first, so pairs that arrive box first need the swapped
    // variant.
    box_sphere_.m_swapped = true;
    dispatcher_.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                            &sphere_box_);
    dispatcher_.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                            &box_sphere_);
    world_.setGravity(w.world->getGravity());
    // Bullet then refreshes bounding boxes of active objects only, which is why step() updates
    // moved bodies itself.
    world_.setForceUpdateAllAabbs(false);
    world_.getSolverInfo() = w.world->getSolverInfo();

    for (BodyState* b : w.bodies) {
      // A body outside the world has no broadphase handle, and the filter group and mask are read
      // from that handle below.
      if (!b->in_world || !b->rb) continue;
      btRigidBody* src = b->rb.get();
      float inv = src->getInvMass();
      // Bullet stores inverse mass: 0.01 gives back 100, and 0 stays 0, which marks a body that
      // forces cannot move.
      float mass = inv > 0 ? 1 / inv : 0;
      btVector3 inertia(0, 0, 0);
      if (mass > 0) {
        btVector3 ii = src->getInvInertiaDiagLocal();
        // A zero inverse means no rotation about that axis; it is passed on as 0, which Bullet
        // turns back into a zero inverse.
        inertia = {ii.x() > 0 ? 1 / ii.x() : 0, ii.y() > 0 ? 1 / ii.y() : 0,
                   ii.z() > 0 ? 1 / ii.z() : 0};
      }
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, src->getCollisionShape(),
                                                    inertia);
      info.m_startWorldTransform = src->getWorldTransform();
      info.m_friction = src->getFriction();
      info.m_restitution = src->getRestitution();
      info.m_linearDamping = src->getLinearDamping();
      info.m_angularDamping = src->getAngularDamping();
      auto rb = std::make_unique<btRigidBody>(info);
      // With this flag kept, Bullet would call the global contact-added callback, if one is set,
      // for the twin's contacts too.
      rb->setCollisionFlags(src->getCollisionFlags() &
                            ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
      rb->setLinearFactor(src->getLinearFactor());
      rb->setAngularFactor(src->getAngularFactor());
      rb->setSleepingThresholds(src->getLinearSleepingThreshold(),
                                src->getAngularSleepingThreshold());
      rb->setCcdMotionThreshold(src->getCcdMotionThreshold());
      rb->setCcdSweptSphereRadius(src->getCcdSweptSphereRadius());
      rb->setGravity(src->getGravity());
      rb->setActivationState(src->getActivationState());
      rb->setLinearVelocity(src->getLinearVelocity());
      auto* handle = src->getBroadphaseHandle();
      world_.addRigidBody(rb.get(), handle->m_collisionFilterGroup,
                          handle->m_collisionFilterMask);
      const std::string& tag = b->obj->tag();
      if (tag == "Ball") ball_ = rb.get();
      if (tag == "PlayerHead") chars_[0] = rb.get();
      if (tag == "EnemyHead") chars_[1] = rb.get();
      // The raw body pointer stays valid after the move into bodies_, since only the unique_ptr
      // changes place.
      for (ColliderState* z : b->zones)
        if (z->solo) zones_.push_back({z->solo->getCollisionShape(), rb.get(), z->rel});
      bodies_.push_back(std::move(rb));
    }
    for (auto& c : w.colliders) {
      if (c->role == Role::Static && c->in_world && c->solo) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(c->solo->getCollisionShape());
        o->setWorldTransform(c->solo->getWorldTransform());
        o->setFriction(c->solo->getFriction());
        o->setRestitution(c->solo->getRestitution());
        auto* handle = c->solo->getBroadphaseHandle();
        world_.addCollisionObject(o.get(), handle->m_collisionFilterGroup,
                                  handle->m_collisionFilterMask);
        fixed_.push_back(std::move(o));
      } else if (c->role == Role::Volume && c->solo) {
        // Volumes are not added to the world, so they cost nothing in stepSimulation; contactTest
        // takes them as an argument.
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(c->solo->getCollisionShape());
        o->setWorldTransform(c->solo->getWorldTransform());
        o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                             btCollisionObject::CF_STATIC_OBJECT);
        volumes_.push_back(std::move(o));
      }
    }
    for (Zone& z : zones_) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(z.shape);
      o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                           btCollisionObject::CF_STATIC_OBJECT);
      // Zone objects follow the fixed volumes in volumes_; the zone keeps a plain pointer so
      // step() can move its object.
      z.obj = o.get();
      volumes_.push_back(std::move(o));
    }
  }

  // Bodies and fixed objects are declared after world_ and so die before it; they must leave the
  // world first or it would hold dangling pointers.
  ~BareTwin() {
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
    for (auto& f : fixed_) world_.removeCollisionObject(f.get());
  }

  bool complete() const { return ball_ && chars_[0] && chars_[1]; }
  // Entries collected by the latest step(); stays 0 without query_volumes.
  size_t hits() const { return hits_.size(); }

  void step() {
    // The characters walk back and forth by placing and jump now and then; the ball is struck.
    for (int c = 0; c < 2; ++c) {
      btRigidBody* ch = chars_[c];
      btTransform t = ch->getWorldTransform();
      // Direction flips every 90 steps and is mirrored for the second character: 90 steps of 0.075
      // carry the first 6.75 to the right, then back.
      float dir = ((i_ / 90) % 2 ? -1.0f : 1.0f) * (c ? -1.0f : 1.0f);
      t.getOrigin() += btVector3(0.075f * dir, 0, 0);
      ch->setWorldTransform(t);
      ch->setInterpolationWorldTransform(t);
      ch->activate();
      // The first character jumps at steps 20, 95, 170 and the second at 50, 125, 200.
      if (i_ % 75 == 20 + 30 * c) ch->applyCentralImpulse({0, 2 * 150.0f, 0});
    }
    if (i_ % 55 == 0) {
      ball_->activate();
      // Strikes alternate: 50 degrees (up and right) at step 0, 130 degrees (up and left) at step
      // 55.
      float a = (i_ / 55) % 2 ? 130.0f : 50.0f;
      ball_->applyCentralForce(btVector3(std::cos(a * engine::kDegToRad),
                                         std::sin(a * engine::kDegToRad), 0) *
                               1000.0f);
    }
    // The cap comes before the step, so speed gained from a strike is cut at the start of the next
    // one.
    btVector3 v = ball_->getLinearVelocity();
    if (v.length() > 10) ball_->setLinearVelocity(v.normalized() * 10);
    // Zero substeps makes Bullet advance exactly once by the given 0.02, with no time carried
    // over.
    world_.stepSimulation(0.02f, 0, 0.02f);
    // Integration leaves the broadphase boxes at the old poses; the contact tests below would
    // search there without this.
    for (auto& b : bodies_)
      if (b->isActive()) world_.updateSingleAabb(b.get());
    ++i_;
    if (!query_volumes_) return;
    for (Zone& z : zones_) z.obj->setWorldTransform(z.owner->getWorldTransform() * z.rel);
    hits_.clear();
    for (size_t k = 0; k < volumes_.size(); ++k) {
      OverlapQuery q;
      q.self = volumes_[k].get();
      q.owner = nullptr;
      // The owner stays null for a volume that no body carries.
      for (Zone& z : zones_)
        if (z.obj == q.self) q.owner = z.owner;
      q.out = &hits_;
      world_.contactTest(volumes_[k].get(), q);
    }
  }

 private:
  struct Zone {
    btCollisionShape* shape;
    btRigidBody* owner;
    btTransform rel;
    btCollisionObject* obj = nullptr;
  };

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  btSphereBoxCollisionAlgorithm::CreateFunc sphere_box_, box_sphere_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btCollisionObject>> fixed_, volumes_;
  std::vector<Zone> zones_;
  btRigidBody* ball_ = nullptr;
  btRigidBody* chars_[2] = {nullptr, nullptr};
  std::vector<const btCollisionObject*> hits_;
  bool query_volumes_ = false;
  int i_ = 0;
};

}  // namespace bench
