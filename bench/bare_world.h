// A bare Bullet world shaped like the Game scene, driven by a fixed script: what a hand-written
// version of our physics would need at the least. The benchmarks compare our layer with it.
#pragma once

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/math.h"
#include "overlap_query.h"

namespace bench {

using engine::Vec3;

// Builds a small Bullet world of fixed blocks, a ball and two characters, then replays a fixed
// script on it, one physics step per call to step(). The constructor makes the shapes and bodies,
// and the destructor takes the bodies out of the world before their owners free them. Goal and
// character zones are never added to the world: they sit in a separate pair query that runs after
// each step. The step counter is what the script reads, so a fresh world starts from the same
// inputs.
constexpr float kStep = 0.02f;

struct Block {
  const char* name;
  Vec3 pos, size;
  float tilt;  // degrees about z
  bool trigger;
};

// The fixed part of the pitch.
const Block kBlocks[] = {
    {"Field", {0, -0.5f, 0}, {20, 1, 2}, 0, false},
    {"WallL", {-9.5f, 3, 0}, {1, 8, 2}, 0, false},
    {"WallR", {9.5f, 3, 0}, {1, 8, 2}, 0, false},
    {"Ceiling", {0, 6.5f, 0}, {20, 1, 2}, 0, false},
    {"PostL", {-7.9f, 1.2f, 0}, {0.2f, 2.4f, 1}, 0, false},
    {"BarL", {-8.5f, 2.5f, 0}, {1.4f, 0.2f, 1}, 8, false},
    {"GoalLeft", {-8.6f, 1.1f, 0}, {1.1f, 2.2f, 1}, 0, true},
    {"PostR", {7.9f, 1.2f, 0}, {0.2f, 2.4f, 1}, 0, false},
    {"BarR", {8.5f, 2.5f, 0}, {1.4f, 0.2f, 1}, -8, false},
    {"GoalRight", {8.6f, 1.1f, 0}, {1.1f, 2.2f, 1}, 0, true},
};

constexpr float kHeadRadius = 0.7f;
constexpr float kCharMass = 100;
const Vec3 kShoeOffset{0.2f, -0.6f, 0};
const Vec3 kShoeSize{0.5f, 0.25f, 0.4f};
// Head-kick, shoot, air-kick and stun zones.
const Vec3 kZoneOffset[4] = {{0.5f, 0.9f, 0}, {0.8f, -0.4f, 0}, {0.7f, 0.3f, 0}, {0, 0, 0}};
const Vec3 kZoneSize[4] = {{0.8f, 0.6f, 1}, {0.9f, 0.7f, 1}, {0.8f, 0.8f, 1}, {1.8f, 1.8f, 1}};
const float kCharX[2] = {-4.2f, 4.2f};
constexpr float kBallRadius = 0.3f;

// The script, step by step: walking distance, jumps, strikes.
struct Script {
  // Character 0 goes right for steps 0 to 89 and left for 90 to 179; character 1 mirrors it. 0.03
  // per 0.02 s step is 1.5 units a second.
  float walk(int i, int ch) const { return ((i / 90) % 2 ? -0.03f : 0.03f) * (ch ? -1 : 1); }
  // Character 0 jumps at steps 20, 95, 170 and character 1 at 50, 125, 200, so they never jump
  // together.
  bool jump(int i, int ch) const { return i % 75 == 20 + 30 * ch; }
  bool strike(int i) const { return i % 55 == 0; }
  // Meaningful on strike steps: step 0 gives angle 50, step 55 gives 130, step 110 gives 50 again.
  // The direction is scaled by 1000.
  Vec3 strike_force(int i) const {
    float a = (i / 55) % 2 ? 130.0f : 50.0f;
    return engine::direction(a) * (2.5f * 400);
  }
};

// ---------------------------------------------------------------- bare Bullet

inline btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }

struct BareWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // Declared after the four parts it points to, so it is built last and destroyed before them.
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> fixed;
  std::vector<std::unique_ptr<btCollisionObject>> volumes;  // goal volumes, then zones
  struct Zone {
    btCollisionObject* obj;
    btRigidBody* owner;
    // Pose in the owner's frame; step() multiplies it by the owner's pose to place the zone.
    btTransform rel;
  };
  std::vector<Zone> zones;
  std::unique_ptr<btRigidBody> ball;
  std::unique_ptr<btRigidBody> chars[2];
  std::unique_ptr<btCompoundShape> char_shape[2];
  std::vector<const btCollisionObject*> hits;
  VolumePairs pairs;
  int i = 0;
  Script script;

  // The vector owns the shape. The returned pointer stays good when the vector grows, because only
  // the unique_ptr moves.
  template <class S, class... A>
  S* shape(A&&... a) {
    auto s = std::make_unique<S>(std::forward<A>(a)...);
    S* raw = s.get();
    shapes.push_back(std::move(s));
    return raw;
  }

  // The dispatcher keeps only pointers to these, so they must live as long as the world steps.
  btSphereBoxCollisionAlgorithm::CreateFunc sphere_box, box_sphere;

  BareWorld() {
    // Bullet set up as in our world.
    box_sphere.m_swapped = true;
    // Bullet looks algorithms up by the ordered pair of shape types, so both orders need an entry;
    // the swapped one knows the box comes first.
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                           &sphere_box);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                           &box_sphere);
    world.setGravity({0, -9.81f, 0});
    world.setForceUpdateAllAabbs(false);
    for (const Block& b : kBlocks) {
      // Bullet boxes take half extents: the 20 x 1 x 2 field becomes 10, 0.5, 1.
      btBoxShape* box = shape<btBoxShape>(bt(b.size * 0.5f));
      btTransform t(btQuaternion(btVector3(0, 0, 1), b.tilt * engine::kDegToRad), bt(b.pos));
      if (b.trigger) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(box);
        o->setWorldTransform(t);
        o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                             btCollisionObject::CF_STATIC_OBJECT);
        volumes.push_back(std::move(o));
        continue;
      }
      // Zero mass makes the body static.
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, box);
      info.m_startWorldTransform = t;
      // Bullet multiplies the two frictions: 0.775 * 0.775 is about 0.6. Restitution works
      // likewise, so the ball keeps 0.35 against a block.
      info.m_friction = 0.775f;  // products match our averaged surfaces
      info.m_restitution = 1;
      auto body = std::make_unique<btRigidBody>(info);
      // Fixed blocks rest, as ours do: Bullet neither refreshes their boxes nor tests them
      // against sleeping bodies.
      body->setActivationState(ISLAND_SLEEPING);
      world.addRigidBody(body.get());
      fixed.push_back(std::move(body));
    }
    btSphereShape* sphere = shape<btSphereShape>(kBallRadius);
    btVector3 inertia;
    sphere->calculateLocalInertia(1, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, sphere, inertia);
    info.m_startWorldTransform.setOrigin({0, 3, 0});
    info.m_friction = 0.775f;
    info.m_restitution = 0.35f;
    info.m_angularDamping = 0.05f;
    ball = std::make_unique<btRigidBody>(info);
    ball->setLinearFactor({1, 1, 0});
    ball->setAngularFactor({0, 0, 1});
    // The angular limit, about 0.017 rad/s, is the spin at which the ball's surface moves at the
    // linear limit.
    ball->setSleepingThresholds(0.005f, 0.005f / kBallRadius);
    // Swept tests start when a step moves the ball over 0.15, which is 7.5 units a second.
    ball->setCcdMotionThreshold(0.5f * kBallRadius);
    ball->setCcdSweptSphereRadius(0.8f * kBallRadius);
    world.addRigidBody(ball.get());
    for (int c = 0; c < 2; ++c) {
      char_shape[c] = std::make_unique<btCompoundShape>(false, 2);
      char_shape[c]->addChildShape(btTransform::getIdentity(), shape<btSphereShape>(kHeadRadius));
      char_shape[c]->addChildShape(btTransform(btQuaternion::getIdentity(), bt(kShoeOffset)),
                                   shape<btBoxShape>(bt(kShoeSize * 0.5f)));
      btVector3 ci;
      // Inertia comes from the head alone; the zero angular factor below keeps contacts from
      // turning the character anyway.
      char_shape[c]->getChildShape(0)->calculateLocalInertia(kCharMass, ci);
      btRigidBody::btRigidBodyConstructionInfo ch(kCharMass, nullptr, char_shape[c].get(), ci);
      ch.m_startWorldTransform.setOrigin({kCharX[c], kHeadRadius, 0});
      ch.m_friction = 0.775f;
      chars[c] = std::make_unique<btRigidBody>(ch);
      chars[c]->setLinearFactor({1, 1, 0});
      chars[c]->setAngularFactor({0, 0, 0});
      chars[c]->setSleepingThresholds(0.005f, 0.005f / 1.3f);
      world.addRigidBody(chars[c].get());
      for (int z = 0; z < 4; ++z) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape<btBoxShape>(bt(kZoneSize[z] * 0.5f)));
        o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                             btCollisionObject::CF_STATIC_OBJECT);
        // Take the raw pointer before the move below empties `o`.
        zones.push_back({o.get(), chars[c].get(),
                         btTransform(btQuaternion::getIdentity(), bt(kZoneOffset[z]))});
        volumes.push_back(std::move(o));
      }
    }
    // Volumes 0 and 1 are the goals, without an owner. Zones follow, four per character: k = 7 is
    // zones[5], owned by character 1.
    for (size_t k = 0; k < volumes.size(); ++k)
      pairs.add_volume(volumes[k].get(), k < 2 ? nullptr : zones[k - 2].owner);
    for (auto* b : {ball.get(), chars[0].get(), chars[1].get()}) pairs.add_body(b);
  }

  ~BareWorld() {
    world.removeRigidBody(ball.get());
    for (auto& c : chars) world.removeRigidBody(c.get());
    for (auto& f : fixed) world.removeRigidBody(f.get());
  }

  void step() {
    for (int c = 0; c < 2; ++c) {
      btTransform t = chars[c]->getWorldTransform();
      t.getOrigin() += btVector3(script.walk(i, c), 0, 0);
      chars[c]->setWorldTransform(t);
      // Keeps Bullet's interpolation pose in line with the pose just set by hand.
      chars[c]->setInterpolationWorldTransform(t);
      chars[c]->activate();
      // 600 on a mass of 100 adds 6 units a second upwards.
      if (script.jump(i, c)) chars[c]->applyCentralImpulse({0, 600, 0});
    }
    if (script.strike(i)) {
      ball->activate();
      ball->applyCentralForce(bt(script.strike_force(i)));
    }
    btVector3 v = ball->getLinearVelocity();
    // The cap sees the velocity before this step's strike force is integrated, so a strike's
    // excess is cut at the next call.
    if (v.length() > 10) ball->setLinearVelocity(v.normalized() * 10);
    // Zero substeps makes Bullet take exactly one step of the given length, with no time carried
    // over.
    world.stepSimulation(kStep, 0, kStep);
    // Bullet computes bounding boxes before it moves the bodies, so refresh the awake ones ahead
    // of the query.
    for (auto* b : {ball.get(), chars[0].get(), chars[1].get()})
      if (b->isActive()) world.updateSingleAabb(b);
    // Zones must follow their owners' new poses before the query, or they would lag a step behind.
    for (Zone& z : zones) z.obj->setWorldTransform(z.owner->getWorldTransform() * z.rel);
    pairs.query(world, hits);
    ++i;
  }
};

}  // namespace bench
