// Touches between bodies: told once when they begin, to both sides, and not again while the
// bodies rest, sleep or are walked along; surfaces; and callbacks that change the world.
#include <gtest/gtest.h>

#include "physics_fixture.h"

using namespace phys_test;
using engine::RigidBody;

namespace {

TEST(Contact, ARestingBallTouchesTheFloorOnceAndBothAreTold) {
  Journal j;
  World w;
  w.load([&](Scene& s) {
    listen(floor(s), j);
    listen(ball(s, "Ball", {0, 1, 0}).object(), j);
  });
  w.steps(400);  // falls, settles and sleeps
  ASSERT_TRUE(w.body("Ball").is_sleeping());
  EXPECT_EQ(j.count("Ball: hit Floor"), 1);
  EXPECT_EQ(j.count("Floor: hit Ball"), 1);
  EXPECT_EQ(j.lines.size(), 2u);
  // Waking it does not begin the touch again.
  w.body("Ball").wake_up();
  w.steps(50);
  EXPECT_EQ(j.lines.size(), 2u);
}

TEST(Contact, ABodyWalkedByPlacingKeepsItsTouch) {
  Journal j;
  World w;
  w.load([&](Scene& s) {
    floor(s);
    Object& head = s.create("Head");
    head.transform().set_position({-5, 0.8f, 0});
    head.add_component<engine::SphereCollider>().radius = 0.8f;
    head.add_component<RigidBody>().set_freeze_rotation(true);
    listen(head, j);
  });
  w.steps(100);
  ASSERT_EQ(j.count("Head: hit Floor"), 1);
  Object& head = w.find("Head");
  // The game walks a character a fixed distance every frame, 60 frames a second.
  for (int i = 0; i < 300; ++i) {
    head.transform().set_position(head.transform().position() + Vec3{0.03f, 0, 0});
    w.eng.run_frame();
  }
  EXPECT_EQ(j.count("Head: hit Floor"), 1);
  EXPECT_NEAR(head.transform().position().x, -5 + 300 * 0.03f, 1e-3f);
  EXPECT_NEAR(head.transform().position().y, 0.8f, 0.03f);
  EXPECT_EQ(head.transform().position().z, 0);
}

TEST(Contact, SurfacesCombineByTheStrongerRule) {
  using engine::Combine;
  struct Case {
    float ball_bounce;
    Combine ball_rule;
    float floor_bounce;
    Combine floor_rule;
    float expected;
  };
  const Case cases[] = {
      {0.8f, Combine::Average, 0, Combine::Average, 0.4f},   // a bouncy ball on a plain floor
      {0.8f, Combine::Maximum, 0, Combine::Average, 0.8f},
      {0.8f, Combine::Average, 0, Combine::Minimum, 0},      // a floor that kills bounces
      {0.8f, Combine::Multiply, 0.5f, Combine::Average, 0.4f},
      {0.8f, Combine::Minimum, 0.5f, Combine::Multiply, 0.4f},
  };
  for (const Case& c : cases) {
    World w;
    w.load([&](Scene& s) {
      Object& f = floor(s);
      auto fm = std::make_shared<engine::PhysicMaterial>();
      fm->bounciness = c.floor_bounce;
      fm->bounce_combine = c.floor_rule;
      f.get_component<engine::BoxCollider>()->material = fm;
      RigidBody& rb = ball(s, "Ball", {0, 3, 0});
      auto bm = std::make_shared<engine::PhysicMaterial>();
      bm->bounciness = c.ball_bounce;
      bm->bounce_combine = c.ball_rule;
      rb.object().get_component<engine::SphereCollider>()->material = bm;
    });
    RigidBody& rb = w.body("Ball");
    float fall = 0, rise = 0;
    for (int i = 0; i < 100; ++i) {
      float before = rb.velocity().y;
      w.steps(1);
      if (before < -1 && rb.velocity().y > before + 1) {
        fall = before;
        rise = rb.velocity().y;
        break;
      }
    }
    ASSERT_LT(fall, -1);
    // Gravity of the step of the impact blurs the ratio a little.
    EXPECT_NEAR(rise / -fall, c.expected, 0.08f) << c.ball_bounce << " on " << c.floor_bounce;
  }
}

// Callbacks come after Bullet's step: a game reaction may remove objects and switch bodies.
struct Reacts : engine::ComponentOf<Reacts> {
  int hits = 0;
  void on_collision_enter(Object& other) override {
    ++hits;
    auto* rb = object().get_component<RigidBody>();
    rb->set_kinematic(true);
    rb->set_use_gravity(false);
    object().set_layer(3);
    if (other.name() == "Crate") scene().remove(other);
  }
};

TEST(Contact, ACallbackMayRemoveObjectsAndSwitchBodies) {
  World w;
  w.load([](Scene& s) {
    floor(s);
    Object& crate = box(s, "Crate", {0, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
    crate.add_component<RigidBody>();
    ball(s, "Ball", {0, 2, 0}).object().add_component<Reacts>();
  });
  w.steps(100);
  Object& ball = w.find("Ball");
  EXPECT_EQ(ball.get_component<Reacts>()->hits, 1);
  EXPECT_EQ(w.eng.scene().find("Crate"), nullptr);
  EXPECT_TRUE(w.body("Ball").is_kinematic());
  // Back to dynamic: it falls to the floor, where the crate was (and stops there, kinematic
  // again, at the moment of the impact).
  w.body("Ball").set_kinematic(false);
  w.body("Ball").set_use_gravity(true);
  w.steps(100);
  EXPECT_NEAR(ball.transform().position().y, 0.3f, 0.05f);
  EXPECT_EQ(ball.get_component<Reacts>()->hits, 2);
}

TEST(Contact, KinematicBodiesTouchNeitherFixedNorKinematicOnes) {
  Journal j;
  World w;
  w.load([&](Scene& s) {
    floor(s);
    listen(ball(s, "Ball", {0, 0.2f, 0}).object(), j);
  });
  w.body("Ball").set_kinematic(true);
  w.steps(20);
  EXPECT_EQ(j.lines.size(), 0u);
  w.body("Ball").set_kinematic(false);
  w.steps(20);
  EXPECT_EQ(j.count("Ball: hit Floor"), 1);
}

}  // namespace
