// The cost of one physics step in a world shaped like the Game scene, through our layer and on
// bare Bullet, in the same run.
//
// The world: the pitch floor, two walls and a ceiling; two goals, each with a post, a sloped
// crossbar and a goal volume inside; the ball (continuous collision); two characters, each a
// head sphere with a shoe box and four zones as children. Both sides are driven by the same
// script: the characters walk by placing (back and forth) and jump now and then, the ball is
// struck now and then and its speed capped at 10 units a second.
//
// Bare Bullet does what a hand-written version needs at the least: the same bodies and fixed
// objects with the same Bullet settings, the zones placed after the step from their character,
// one contactTest per volume (penetrating hits only) and Bullet's box refresh for the bodies that
// moved. Our layer adds the placement exchange with the scene objects, contact and overlap
// bookkeeping and the callbacks (every volume, the ball and the characters have a listener).
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics.h"

namespace {

using engine::Vec3;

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
  float walk(int i, int ch) const { return ((i / 90) % 2 ? -0.03f : 0.03f) * (ch ? -1 : 1); }
  bool jump(int i, int ch) const { return i % 75 == 20 + 30 * ch; }
  bool strike(int i) const { return i % 55 == 0; }
  Vec3 strike_force(int i) const {
    float a = (i / 55) % 2 ? 130.0f : 50.0f;
    return engine::direction(a) * (2.5f * 400);
  }
};

// ---------------------------------------------------------------- through our layer

struct Counter : engine::ComponentOf<Counter> {
  int64_t* n = nullptr;
  void on_collision_enter(engine::Object&) override { ++*n; }
  void on_trigger_enter(engine::Object&) override { ++*n; }
  void on_trigger_exit(engine::Object&) override { ++*n; }
};

struct OurWorld {
  engine::Engine eng;
  engine::Object* chars[2] = {};
  engine::RigidBody* char_rb[2] = {};
  engine::RigidBody* ball = nullptr;
  int64_t events = 0;
  int i = 0;
  Script script;

  OurWorld() {
    eng.log().set_echo(false);
    eng.register_scene("Game", [this](engine::Scene& s) { build(s); });
    eng.load_scene("Game");
    for (int c = 0; c < 2; ++c) {
      chars[c] = eng.scene().find(c ? "Enemy" : "Player");
      char_rb[c] = chars[c]->get_component<engine::RigidBody>();
    }
    ball = eng.scene().find("Ball")->get_component<engine::RigidBody>();
  }

  void listen(engine::Object& o) { o.add_component<Counter>().n = &events; }

  void build(engine::Scene& s) {
    for (const Block& b : kBlocks) {
      engine::Object& o = s.create(b.name);
      o.transform().set_position(b.pos);
      o.transform().set_rotation(engine::Quat::euler(0, 0, b.tilt));
      auto& box = o.add_component<engine::BoxCollider>();
      box.size = b.size;
      box.is_trigger = b.trigger;
      if (b.trigger) listen(o);
    }
    engine::Object& ball_obj = s.create("Ball");
    ball_obj.set_tag("Ball");
    ball_obj.transform().set_position({0, 3, 0});
    auto m = std::make_shared<engine::PhysicMaterial>();
    m->bounciness = 0.7f;
    auto& sphere = ball_obj.add_component<engine::SphereCollider>();
    sphere.radius = kBallRadius;
    sphere.material = m;
    ball_obj.add_component<engine::RigidBody>().set_continuous(true);
    listen(ball_obj);
    for (int c = 0; c < 2; ++c) {
      engine::Object& head = s.create(c ? "Enemy" : "Player");
      head.transform().set_position({kCharX[c], kHeadRadius, 0});
      head.add_component<engine::SphereCollider>().radius = kHeadRadius;
      auto& rb = head.add_component<engine::RigidBody>();
      rb.set_mass(kCharMass);
      rb.set_freeze_rotation(true);
      listen(head);
      engine::Object& shoe = s.create("Shoe", &head);
      shoe.transform().set_local_position(kShoeOffset);
      shoe.add_component<engine::BoxCollider>().size = kShoeSize;
      for (int z = 0; z < 4; ++z) {
        engine::Object& zone = s.create("Zone", &head);
        zone.transform().set_local_position(kZoneOffset[z]);
        auto& box = zone.add_component<engine::BoxCollider>();
        box.size = kZoneSize[z];
        box.is_trigger = true;
        listen(zone);
      }
    }
  }

  void step() {
    for (int c = 0; c < 2; ++c) {
      engine::Transform& t = chars[c]->transform();
      t.set_position(t.position() + Vec3{script.walk(i, c), 0, 0});
      if (script.jump(i, c)) char_rb[c]->add_force({0, 600, 0}, engine::ForceMode::Impulse);
    }
    if (script.strike(i)) ball->add_force(script.strike_force(i));
    Vec3 v = ball->velocity();
    if (v.length() > 10) ball->set_velocity(v.normalized() * 10);
    eng.scene().physics().step(kStep);
    ++i;
  }
};

// ---------------------------------------------------------------- bare Bullet

btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }

struct BareWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> fixed;
  std::vector<std::unique_ptr<btCollisionObject>> volumes;  // goal volumes, then zones
  struct Zone {
    btCollisionObject* obj;
    btRigidBody* owner;
    btTransform rel;
  };
  std::vector<Zone> zones;
  std::unique_ptr<btRigidBody> ball;
  std::unique_ptr<btRigidBody> chars[2];
  std::unique_ptr<btCompoundShape> char_shape[2];
  std::vector<const btCollisionObject*> hits;
  int i = 0;
  Script script;

  template <class S, class... A>
  S* shape(A&&... a) {
    auto s = std::make_unique<S>(std::forward<A>(a)...);
    S* raw = s.get();
    shapes.push_back(std::move(s));
    return raw;
  }

  btSphereBoxCollisionAlgorithm::CreateFunc sphere_box, box_sphere;

  BareWorld() {
    // Bullet set up as in our world.
    box_sphere.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                           &sphere_box);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                           &box_sphere);
    world.setGravity({0, -9.81f, 0});
    world.setForceUpdateAllAabbs(false);
    for (const Block& b : kBlocks) {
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
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, box);
      info.m_startWorldTransform = t;
      info.m_friction = 0.775f;  // products match our averaged surfaces
      info.m_restitution = 1;
      auto body = std::make_unique<btRigidBody>(info);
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
    ball->setSleepingThresholds(0.005f, 0.005f / kBallRadius);
    ball->setCcdMotionThreshold(0.5f * kBallRadius);
    ball->setCcdSweptSphereRadius(0.8f * kBallRadius);
    world.addRigidBody(ball.get());
    for (int c = 0; c < 2; ++c) {
      char_shape[c] = std::make_unique<btCompoundShape>(false, 2);
      char_shape[c]->addChildShape(btTransform::getIdentity(), shape<btSphereShape>(kHeadRadius));
      char_shape[c]->addChildShape(btTransform(btQuaternion::getIdentity(), bt(kShoeOffset)),
                                   shape<btBoxShape>(bt(kShoeSize * 0.5f)));
      btVector3 ci;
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
        zones.push_back({o.get(), chars[c].get(),
                         btTransform(btQuaternion::getIdentity(), bt(kZoneOffset[z]))});
        volumes.push_back(std::move(o));
      }
    }
  }

  ~BareWorld() {
    world.removeRigidBody(ball.get());
    for (auto& c : chars) world.removeRigidBody(c.get());
    for (auto& f : fixed) world.removeRigidBody(f.get());
  }

  struct Query : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    const btCollisionObject* owner;
    std::vector<const btCollisionObject*>* out;
    bool needsCollision(btBroadphaseProxy* p) const override {
      auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
      return ContactResultCallback::needsCollision(p) && o != owner && !o->isStaticObject();
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
      if (cp.getDistance() < 0)
        out->push_back(a->getCollisionObject() == self ? b->getCollisionObject()
                                                       : a->getCollisionObject());
      return 0;
    }
  };

  void step() {
    for (int c = 0; c < 2; ++c) {
      btTransform t = chars[c]->getWorldTransform();
      t.getOrigin() += btVector3(script.walk(i, c), 0, 0);
      chars[c]->setWorldTransform(t);
      chars[c]->setInterpolationWorldTransform(t);
      chars[c]->activate();
      if (script.jump(i, c)) chars[c]->applyCentralImpulse({0, 600, 0});
    }
    if (script.strike(i)) {
      ball->activate();
      ball->applyCentralForce(bt(script.strike_force(i)));
    }
    btVector3 v = ball->getLinearVelocity();
    if (v.length() > 10) ball->setLinearVelocity(v.normalized() * 10);
    world.stepSimulation(kStep, 0, kStep);
    for (auto* b : {ball.get(), chars[0].get(), chars[1].get()})
      if (b->isActive()) world.updateSingleAabb(b);
    for (Zone& z : zones) z.obj->setWorldTransform(z.owner->getWorldTransform() * z.rel);
    hits.clear();
    for (size_t k = 0; k < volumes.size(); ++k) {
      Query q;
      q.self = volumes[k].get();
      q.owner = k < 2 ? nullptr : zones[k - 2].owner;
      q.out = &hits;
      world.contactTest(volumes[k].get(), q);
    }
    ++i;
  }
};

void BM_BareBulletStep(benchmark::State& state) {
  BareWorld w;
  for (auto _ : state) {
    w.step();
    benchmark::DoNotOptimize(w.hits.data());
  }
}
BENCHMARK(BM_BareBulletStep);

void BM_PhysicsStep(benchmark::State& state) {
  OurWorld w;
  for (auto _ : state) w.step();
  state.counters["events_per_step"] =
      benchmark::Counter(double(w.events) / double(std::max(1, w.i)));
}
BENCHMARK(BM_PhysicsStep);

// Both, step for step in the same loop, so that the machine's load falls on both alike; reports
// what our layer adds to Bullet's own work in per cent.
void BM_PhysicsStepVsBare(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  OurWorld ours;
  BareWorld bare;
  std::vector<double> our_ns, bare_ns;
  for (auto _ : state) {
    auto t0 = Clock::now();
    ours.step();
    auto t1 = Clock::now();
    bare.step();
    auto t2 = Clock::now();
    our_ns.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
    bare_ns.push_back(std::chrono::duration<double, std::nano>(t2 - t1).count());
  }
  auto median = [](std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  double sum_o = 0, sum_b = 0;
  for (double x : our_ns) sum_o += x;
  for (double x : bare_ns) sum_b += x;
  double mo = median(our_ns), mb = median(bare_ns);
  state.counters["ours_us"] = mo / 1000;
  state.counters["bare_us"] = mb / 1000;
  state.counters["added_pct_median"] = mb > 0 ? 100 * (mo - mb) / mb : 0;
  state.counters["added_pct_mean"] = sum_b > 0 ? 100 * (sum_o - sum_b) / sum_b : 0;
}
BENCHMARK(BM_PhysicsStepVsBare)->Iterations(20000);

}  // namespace
