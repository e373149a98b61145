// A match-like scene driven by a fixed script: two fresh runs give the same placements bit for
// bit and the same events in the same order, and nothing that moves leaves the z = 0 plane.
#include <gtest/gtest.h>

#include <cstring>

#include "physics_fixture.h"

using namespace phys_test;
using engine::RigidBody;

namespace {

// Trims the speed and keeps the direction. It needs a RigidBody on the same object.
struct SpeedCap : engine::ComponentOf<SpeedCap> {
  void fixed_update() override {
    auto* rb = object().get_component<RigidBody>();
    Vec3 v = rb->velocity();
    if (v.length() > 10) rb->set_velocity(v.normalized() * 10);
  }
};

void build_character(Scene& s, Journal& j, const std::string& name, float x) {
  Object& head = s.create(name);
  head.transform().set_position({x, 0.7f, 0});
  head.add_component<engine::SphereCollider>().radius = 0.7f;
  auto& rb = head.add_component<RigidBody>();
  rb.set_mass(100);
  rb.set_freeze_rotation(true);
  listen(head, j);
  // box places in world space, so the offset from the head is set on the next line. The sole is
  // 0.6 + 0.125 = 0.725 below the head's centre, just lower than the sphere's 0.7, so the
  // character stands on the shoe.
  Object& shoe = box(s, name + "Shoe", {}, {0.5f, 0.25f, 0.4f}, &head);
  shoe.transform().set_local_position({0.2f, -0.6f, 0});
  const char* zones[] = {"Head", "Shoot", "Air", "Stun"};
  for (int i = 0; i < 4; ++i) {
    Object& z = volume(s, name + zones[i], {}, {0.8f, 0.8f, 1}, &head);
    // The zones alternate left and right on the way up: (-0.6, -0.4), (0.6, 0.1), (-0.6, 0.6),
    // (0.6, 1.1).
    z.transform().set_local_position({0.6f * (i % 2 ? 1 : -1), 0.5f * float(i) - 0.4f, 0});
    listen(z, j);
  }
  Object& face = s.create(name + "Face", &head);
  face.add_component<engine::HingeJoint>().set_spring({400, 30, 0});
}

void build_match(Scene& s, Journal& j) {
  Object& f = floor(s, 20);
  f.set_tag("Field");
  box(s, "WallL", {-9.5f, 3, 0}, {1, 8, 1});
  box(s, "WallR", {9.5f, 3, 0}, {1, 8, 1});
  box(s, "Ceiling", {0, 6.5f, 0}, {20, 1, 1});
  for (int side : {-1, 1}) {
    std::string n = side < 0 ? "GoalL" : "GoalR";
    box(s, n + "Post", {8.0f * side, 1.2f, 0}, {0.2f, 2.4f, 1});
    Object& bar = box(s, n + "Bar", {8.6f * side, 2.5f, 0}, {1.4f, 0.2f, 1});
    // The tilt changes sign with the side, so the two bars mirror each other.
    bar.transform().set_rotation(engine::Quat::euler(0, 0, -8.0f * side));
    // The goal's volume starts at 8.7 - 0.6 = 8.1, which is the outer face of the post.
    listen(volume(s, n, {8.7f * side, 1.1f, 0}, {1.2f, 2.2f, 1}), j);
  }
  RigidBody& b = ball(s, "Ball", {0, 3, 0});
  b.set_continuous(true);
  auto m = std::make_shared<engine::PhysicMaterial>();
  m->bounciness = 0.7f;
  b.object().get_component<engine::SphereCollider>()->material = m;
  b.object().add_component<SpeedCap>();
  listen(b.object(), j);
  // The held ball passes through the characters.
  s.physics().set_layer_collision(8, 0, false);
  build_character(s, j, "P", -4);
  build_character(s, j, "E", 4);
}

// One scripted step of play: walking by placing, jumps, strikes, and the ball's holds.
void drive(World& w, int i) {
  for (const char* n : {"P", "E"}) {
    Object& ch = w.find(n);
    // Turns round every 70 steps, with P and E going opposite ways: 70 x 0.04 = 2.8 units takes
    // them from -4 and 4 to -1.2 and 1.2, still apart, and then back.
    float dir = ((i / 70) % 2 ? -1.0f : 1.0f) * (n[0] == 'P' ? 1 : -1);
    ch.transform().set_position(ch.transform().position() + Vec3{0.04f * dir, 0, 0});
    w.find(std::string(n) + "Face").get_component<engine::HingeJoint>()->set_spring(
        {400, 30, -15 * dir});
    // An impulse of 600 on a mass of 100 adds 6 units a second upward.
    if (i % 90 == 45) w.body(n).add_force({0, 2 * 300, 0}, engine::ForceMode::Impulse);
  }
  RigidBody& ball = w.body("Ball");
  // Alternates 130 degrees (step 0) with 50 (step 37). 1000 N for 0.02 s on 1 kg adds 20 units a
  // second, which is above the cap.
  if (i % 37 == 0) ball.add_force(engine::direction(i % 74 ? 50.0f : 130.0f) * (2.5f * 400));
  // The hold covers steps 300 to 329, between the strikes at 296 and 333. Being kinematic keeps
  // the ball from dropping through the floor, which layer 8 does not meet.
  if (i == 300) {
    w.find("Ball").set_layer(8);
    ball.set_kinematic(true);
    w.find("Ball").transform().set_position({0, 3, 0});
  }
  if (i == 330) {
    ball.set_kinematic(false);
    w.find("Ball").set_layer(0);
  }
}

struct Recording {
  // Floats compared with == would take 0 and -0 as equal and would never match a NaN; bit patterns
  // do neither.
  std::vector<uint32_t> bits;
  std::vector<std::string> events;
};

Recording play(int steps) {
  Recording r;
  // Declared before the World so that it outlives it: the listeners keep a pointer to it.
  Journal j;
  World w;
  w.load([&](Scene& s) { build_match(s, j); });
  for (int i = 0; i < steps; ++i) {
    drive(w, i);
    w.steps(1);
    for (const char* n : {"Ball", "P", "E", "PFace", "EFace"}) {
      const engine::Transform& t = w.find(n).transform();
      Vec3 p = t.position();
      engine::Quat q = t.rotation();
      float values[] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
      for (float v : values) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        r.bits.push_back(u);
      }
    }
    for (const char* n : {"Ball", "P", "E"}) {
      // Exact, with no tolerance: the slightest drift out of the plane fails.
      EXPECT_EQ(w.find(n).transform().position().z, 0) << n << " at step " << i;
      EXPECT_EQ(w.body(n).velocity().z, 0) << n << " at step " << i;
    }
  }
  // The step is part of the text, so the same event one step later counts as a difference.
  for (auto& l : j.lines) r.events.push_back(std::to_string(l.step) + " " + l.text);
  return r;
}

TEST(Match, TwoFreshRunsAreTheSameBitForBit) {
  Recording a = play(600);
  Recording b = play(600);
  EXPECT_EQ(a.bits, b.bits);
  EXPECT_EQ(a.events, b.events);
  // The script does reach the parts that matter.
  int zones = 0, lands = 0, headers = 0;
  for (auto& e : a.events) {
    // A match on the start of the name, so a zone of either character counts, such as PHead or
    // EAir.
    zones += e.find("Ball: in P") != std::string::npos || e.find("Ball: in E") != std::string::npos;
    lands += e.find("P: hit Floor") != std::string::npos;
    headers += e.find("Ball: hit P") != std::string::npos;
  }
  EXPECT_GT(zones, 2);
  EXPECT_GT(lands, 3);
  EXPECT_GT(headers, 0);
}

}  // namespace
