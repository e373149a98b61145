// The strongest strike the game gives the ball (2.5 x 2000 N on 1 kg, for one step: 100 units a
// second) must not carry it through a post, the sloped crossbar, a wall or a head.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "physics_fixture.h"

using namespace phys_test;
using engine::RigidBody;

namespace {

// Like the game's ball: the speed is capped at 10 units a second before each step.
struct SpeedCap : engine::ComponentOf<SpeedCap> {
  void fixed_update() override {
    auto* rb = object().get_component<RigidBody>();
    Vec3 v = rb->velocity();
    if (v.length() > 10) rb->set_velocity(v.normalized() * 10);
  }
};

struct Target {
  const char* name;
  std::function<void(Scene&)> build;
  Vec3 aim;          // the point the ball is shot at
  float from_angle;  // the side the ball comes from (0 = from +x)
  float face;        // distance from the aim point to the near face
  // Where the ball is relative to the target's far face: below zero means on the near side.
  std::function<float(World&, Vec3 ball)> beyond;
};

const Target kTargets[] = {
    {"post", [](Scene& s) { box(s, "Post", {0, 1, 0}, {0.2f, 2, 1}); }, {0, 1, 0}, 180, 0.1f,
     [](World&, Vec3 b) { return b.x - 0.1f; }},
    {"wall", [](Scene& s) { box(s, "Wall", {0.5f, 1, 0}, {1, 4, 1}); }, {0, 1, 0}, 180, 0,
     [](World&, Vec3 b) { return b.x - 1.0f; }},
    {"crossbar",
     [](Scene& s) {
       Object& bar = box(s, "Bar", {0, 1, 0}, {4, 0.2f, 1});
       bar.transform().set_rotation(engine::Quat::euler(0, 0, 8));
     },
     {0, 1, 0}, -90, 0.1f,
     [](World& w, Vec3 b) {
       return w.find("Bar").transform().inverse_transform_point(b).y - 0.1f;
     }},
    {"head",
     [](Scene& s) {
       RigidBody& h = ball(s, "Head", {0, 1, 0}, 0.8f, 5);
       h.set_use_gravity(false);
       h.set_freeze_rotation(true);
     },
     {0, 1, 0}, 180, 0.8f,
     [](World& w, Vec3 b) { return b.x - w.find("Head").transform().position().x; }},
};

// Shoots the ball from `from` at the target; returns the farthest it got past the far face.
float shoot(const Target& t, Vec3 from, bool continuous) {
  World w;
  w.load([&](Scene& s) {
    t.build(s);
    RigidBody& rb = ball(s, "Ball", from);
    rb.set_continuous(continuous);
    rb.object().add_component<SpeedCap>();
  });
  w.steps(1);
  Vec3 dir = (t.aim - from).normalized();
  w.body("Ball").add_force(dir * (2.5f * 2000));
  float worst = -1e9f;
  for (int i = 0; i < 40; ++i) {
    w.steps(1);
    worst = std::max(worst, t.beyond(w, w.find("Ball").transform().position()));
  }
  return worst;
}

TEST(Continuous, NoStrikePassesThroughPostsCrossbarWallsOrHeads) {
  for (const Target& t : kTargets) {
    for (float d : {0.45f, 0.7f, 1.0f, 1.35f, 1.7f, 2.05f, 2.45f}) {
      for (float angle : {-6.0f, 0.0f, 6.0f}) {
        Vec3 from = t.aim + engine::direction(t.from_angle + angle) * (d + t.face);
        float past = shoot(t, from, true);
        EXPECT_LT(past, 0) << t.name << " from " << d << " at " << angle << " degrees";
      }
    }
  }
}

// Without the swept test the same strikes go through: the test above can tell.
TEST(Continuous, WithoutItTheStrikeGoesThroughAPost) {
  int through = 0;
  for (float d : {0.45f, 0.7f, 1.0f, 1.35f, 1.7f, 2.05f, 2.45f})
    through += shoot(kTargets[0], kTargets[0].aim + Vec3{-(d + 0.1f), 0, 0}, false) > 0;
  EXPECT_GT(through, 3);
}

}  // namespace
