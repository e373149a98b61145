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
#include "bare_world.h"

namespace {

using namespace bench;
using engine::Vec3;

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
