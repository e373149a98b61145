// Rigid bodies on the real Bullet world: forces and impulses, kinematic switching, gravity and
// sleep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "physics_fixture.h"

using namespace phys_test;
using engine::ForceMode;
using engine::RigidBody;

namespace {

constexpr float kStep = 0.02f;

TEST(Body, ForceActsDuringTheNextStepOnlyAndForcesAddUp) {
  struct Case {
    float mass;
    std::vector<Vec3> forces;
    Vec3 dv;
  };
  const Case cases[] = {
      {1, {{2000 * 2.5f * 0.6428f, 2000 * 2.5f * 0.7660f, 0}},
       {2000 * 2.5f * 0.6428f * kStep, 2000 * 2.5f * 0.7660f * kStep, 0}},
      {2, {{10, 0, 0}, {10, 0, 0}, {0, 4, 0}}, {0.2f, 0.04f, 0}},
      // z is locked: a force along z moves nothing.
      {0.5f, {{0, 0, 50}, {-3, 0, 0}}, {-0.12f, 0, 0}},
  };
  for (const Case& c : cases) {
    World w;
    w.load([&](Scene& s) {
      ball(s, "Ball", {0, 5, 0}, 0.3f, c.mass).set_use_gravity(false);
    });
    RigidBody& rb = w.body("Ball");
    w.steps(1);
    for (Vec3 f : c.forces) rb.add_force(f);
    EXPECT_EQ(rb.velocity(), Vec3{}) << "a force waits for the step";
    w.steps(1);
    Vec3 v = rb.velocity();
    EXPECT_FLOAT_EQ(v.x, c.dv.x);
    EXPECT_FLOAT_EQ(v.y, c.dv.y);
    EXPECT_EQ(v.z, 0);
    Vec3 p = w.find("Ball").transform().position();
    w.steps(3);
    EXPECT_EQ(rb.velocity(), v) << "the force is spent after one step";
    Vec3 q = w.find("Ball").transform().position();
    EXPECT_NEAR(q.x - p.x, 3 * kStep * v.x, 1e-4f);
    EXPECT_EQ(q.z, 0);
  }
}

TEST(Body, ImpulseChangesTheVelocityAtOnce) {
  World w;
  w.load([](Scene& s) { ball(s, "Ball", {0, 5, 0}, 0.3f, 4).set_use_gravity(false); });
  RigidBody& rb = w.body("Ball");
  w.steps(1);
  rb.add_force({0, 600, 0}, ForceMode::Impulse);
  EXPECT_FLOAT_EQ(rb.velocity().y, 150);
  rb.add_force({-8, 0, 3}, ForceMode::Impulse);
  EXPECT_FLOAT_EQ(rb.velocity().x, -2);
  EXPECT_EQ(rb.velocity().z, 0);
  w.steps(2);
  EXPECT_FLOAT_EQ(rb.velocity().y, 150) << "no force lingers";
}

TEST(Body, ForcesAndImpulsesOnAKinematicBodyDoNothing) {
  World w;
  w.load([](Scene& s) { ball(s, "Ball", {0, 5, 0}).set_kinematic(true); });
  RigidBody& rb = w.body("Ball");
  w.steps(1);
  rb.add_force({100, 100, 0});
  rb.add_force({100, 100, 0}, ForceMode::Impulse);
  w.steps(3);
  EXPECT_EQ(rb.velocity(), Vec3{});
  EXPECT_EQ(w.find("Ball").transform().position(), (Vec3{0, 5, 0}));
}

TEST(Body, ASleepingBodyWakesForAForceAndForAnImpulse) {
  for (ForceMode mode : {ForceMode::Force, ForceMode::Impulse}) {
    World w;
    w.load([](Scene& s) { ball(s, "Ball", {0, 5, 0}, 0.3f, 2); });
    RigidBody& rb = w.body("Ball");
    w.steps(1);
    rb.sleep();
    EXPECT_TRUE(rb.is_sleeping());
    EXPECT_EQ(rb.velocity(), Vec3{});
    Vec3 at = w.find("Ball").transform().position();
    w.steps(20);
    EXPECT_TRUE(rb.is_sleeping()) << "a sleeping body stays put, gravity or not";
    EXPECT_EQ(w.find("Ball").transform().position(), at);

    rb.add_force({10, 0, 0}, mode);
    EXPECT_FALSE(rb.is_sleeping());
    w.steps(1);
    float dv = mode == ForceMode::Force ? 10 * kStep / 2 : 10.0f / 2;
    EXPECT_FLOAT_EQ(rb.velocity().x, dv);
    EXPECT_NEAR(rb.velocity().y, -9.81f * kStep, 1e-5f) << "and falls again";
  }
}

// Switching in place leaves Bullet bodies frozen or with the wrong mass: each direction is
// checked for falling at g, for its mass (an impulse) and for standing still while kinematic.
TEST(Body, KinematicAndDynamicSwitchBothWaysWithGravity) {
  World w;
  w.load([](Scene& s) { ball(s, "Ball", {0, 50, 0}, 0.3f, 2); });
  RigidBody& rb = w.body("Ball");
  Object& o = w.find("Ball");
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    rb.set_kinematic(false);
    w.steps(1);
    float v0 = rb.velocity().y;
    w.steps(10);
    EXPECT_NEAR(rb.velocity().y - v0, -9.81f * kStep * 10, 1e-3f) << "falls at g";
    float before = rb.velocity().x;
    rb.add_force({6, 0, 0}, ForceMode::Impulse);
    EXPECT_FLOAT_EQ(rb.velocity().x - before, 3) << "with its own mass";

    rb.set_kinematic(true);
    EXPECT_EQ(rb.velocity(), Vec3{});
    Vec3 at = o.transform().position();
    w.steps(10);
    EXPECT_EQ(o.transform().position(), at) << "a kinematic body is not moved by gravity";
    o.transform().set_position({0, 50, 0});
    w.steps(1);
    EXPECT_EQ(o.transform().position(), (Vec3{0, 50, 0}));
    rb.set_kinematic(false);
    EXPECT_EQ(rb.velocity(), Vec3{});
  }
}

TEST(Body, AKinematicBodyMovedByPlacingPushesADynamicOne) {
  World w;
  w.load([](Scene& s) {
    floor(s);
    ball(s, "Ball", {0, 0.3f, 0});
    Object& pusher = box(s, "Pusher", {-2, 0.5f, 0}, {0.4f, 1, 1});
    pusher.add_component<RigidBody>().set_kinematic(true);
  });
  w.steps(60);
  Object& pusher = w.find("Pusher");
  for (int i = 0; i < 60; ++i) {
    Vec3 p = pusher.transform().position();
    pusher.transform().set_position(p + Vec3{0.05f, 0, 0});
    w.steps(1);
  }
  float ball_x = w.find("Ball").transform().position().x;
  EXPECT_GT(ball_x, pusher.transform().position().x + 0.2f + 0.3f - 0.05f)
      << "the ball is in front of the pusher, not inside it";
  EXPECT_GT(w.body("Ball").velocity().x, 1.0f) << "and was given the pusher's speed";
}

// Whatever flings a capped body, it leaves each step no faster than its cap, in the direction it
// was going; an uncapped one keeps its speed.
TEST(Body, ASpeedCapHoldsABodyAfterEveryStep) {
  struct Case {
    float cap;
    float want;
  };
  for (Case c : {Case{0, 125}, Case{12, 12}, Case{200, 125}}) {
    SCOPED_TRACE(c.cap);
    World w;
    w.load([&](Scene& s) {
      RigidBody& rb = ball(s, "Ball", {0, 0, 0});
      rb.set_use_gravity(false);
      rb.set_max_speed(c.cap);
    });
    w.body("Ball").set_velocity({100, -75, 0});
    w.steps(1);
    Vec3 v = w.body("Ball").velocity();
    EXPECT_NEAR(v.length(), c.want, 1e-3);
    EXPECT_NEAR(std::atan2(v.y, v.x), std::atan2(-75.0f, 100.0f), 1e-4);
  }
}

// The cap holds within the step too, once the contacts are solved and before the body moves: a
// capped ball met by a heavy body coming at it fast, or set going too fast, travels no further
// in the step than its cap allows. A force added for the step (a strike) is the one push let
// through: the body moves and leaves at what the force gives.
TEST(Body, ASpeedCapHoldsWithinTheStepExceptForAForceOfThatStep) {
  struct Case {
    const char* what;
    Vec3 set_v;        // the ball's speed before the step
    float force;       // along +x, added for the step
    float hitter_v;    // a heavy ball coming at it from the left, 0: none
    float most_moved;  // how far the ball may go in the step
    float least_moved;
  };
  const float cap = 10;
  const Case cases[] = {
      {"set going too fast", {60, 0, 0}, 0, 0, cap * kStep + 1e-4f, cap * kStep - 1e-4f},
      {"met by a fast heavy body", {0, 0, 0}, 0, 40, cap * kStep + 1e-3f, 0},
      {"pushed by a force of the step", {0, 0, 0}, 1500, 0, 30 * kStep + 1e-3f, 30 * kStep - 1e-3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    w.load([&](Scene& s) {
      RigidBody& rb = ball(s, "Ball", {0, 0, 0});
      rb.set_use_gravity(false);
      rb.set_max_speed(cap);
      if (c.hitter_v > 0) ball(s, "Hitter", {-0.599f, 0, 0}, 0.3f, 50)
                              .set_use_gravity(false);
    });
    RigidBody& rb = w.body("Ball");
    rb.set_velocity(c.set_v);
    if (c.hitter_v > 0) w.body("Hitter").set_velocity({c.hitter_v, 0, 0});
    if (c.force > 0) rb.add_force({c.force, 0, 0}, ForceMode::Force);
    // Step until the ball has moved.
    float moved = 0;
    for (int i = 0; i < 3 && moved < 1e-4f; ++i) {
      float before = w.find("Ball").transform().position().x;
      w.steps(1);
      moved = w.find("Ball").transform().position().x - before;
    }
    EXPECT_LE(moved, c.most_moved);
    EXPECT_GE(moved, c.least_moved);
    if (c.force > 0)
      EXPECT_NEAR(rb.velocity().x, 30, 1e-3f) << "the strike's speed, for its step";
    else
      EXPECT_LE(rb.velocity().length(), cap + 1e-3f);
    if (c.hitter_v > 0) EXPECT_GT(moved, 0.5f * cap * kStep) << "and it was hit";
  }
}

// A body with limits is back inside them when a step ends, before anything else reads where it
// is, and keeps no speed outwards; its other speed, and a body inside the limits, are left alone.
TEST(Body, LimitsHoldABodyAfterEveryStep) {
  struct Case {
    const char* what;
    Vec3 start, v;
    Vec3 want_p, want_v;
  };
  const Case cases[] = {
      {"flung right", {0.5f, 0, 0}, {100, 3, 0}, {1, 0.06f, 0}, {0, 3, 0}},
      {"flung left", {-0.5f, 0, 0}, {-100, -3, 0}, {-1, -0.06f, 0}, {0, -3, 0}},
      {"flung up", {0, 1.5f, 0}, {3, 100, 0}, {0.06f, 2, 0}, {3, 0, 0}},
      {"flung into a corner", {0.9f, -1.9f, 0}, {100, -100, 0}, {1, -2, 0}, {0, 0, 0}},
      {"inside", {0, 0, 0}, {10, 3, 0}, {0.2f, 0.06f, 0}, {10, 3, 0}},
      {"outside, moving in", {3, 0, 0}, {-10, 3, 0}, {1, 0.06f, 0}, {-10, 3, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    w.load([&](Scene& s) {
      RigidBody& rb = ball(s, "Ball", c.start);
      rb.set_use_gravity(false);
      rb.set_limits({-1, -2}, {1, 2});
    });
    RigidBody& rb = w.body("Ball");
    rb.set_velocity(c.v);
    w.eng.scene().physics().step(kStep);
    Vec3 p = w.find("Ball").transform().position();
    EXPECT_NEAR(p.x, c.want_p.x, 1e-4f);
    EXPECT_NEAR(p.y, c.want_p.y, 1e-4f);
    EXPECT_NEAR(rb.velocity().x, c.want_v.x, 1e-4f);
    EXPECT_NEAR(rb.velocity().y, c.want_v.y, 1e-4f);
  }
}

// What pushes a body past its limits within a step (here a heavy box dropped onto a ball lying at
// its limit: the solver squeezes the ball out sideways) never leaves it there at the step's end.
TEST(Body, LimitsHoldABodySqueezedOutFromUnderAnother) {
  World w;
  w.load([](Scene& s) {
    floor(s);
    ball(s, "Ball", {0.95f, 0.3f, 0}).set_limits({-1, -10}, {1, 10});
    Object& b = box(s, "Box", {1.3f, 1.2f, 0}, {0.6f, 0.6f, 1});
    b.add_component<RigidBody>().set_mass(60);
  });
  w.body("Box").set_velocity({0, -30, 0});
  for (int i = 0; i < 50; ++i) {
    w.eng.scene().physics().step(kStep);
    ASSERT_LE(w.find("Ball").transform().position().x, 1 + 1e-4f) << "step " << i;
    ASSERT_GE(w.find("Ball").transform().position().x, -1 - 1e-4f) << "step " << i;
  }
}

TEST(Body, GravityOffHoldsABodyAndOnLetsItFallEvenAfterItSleptAndTheSceneMayChangeIt) {
  World w;
  w.load([](Scene& s) { ball(s, "Ball", {0, 5, 0}).set_use_gravity(false); });
  RigidBody& rb = w.body("Ball");
  w.steps(200);  // long enough to fall asleep in the air
  EXPECT_EQ(w.find("Ball").transform().position(), (Vec3{0, 5, 0}));
  rb.set_use_gravity(true);
  w.steps(10);
  EXPECT_LT(w.find("Ball").transform().position().y, 4.9f);
  // The scene may change gravity: bodies take it at once.
  w.eng.scene().physics().set_gravity({0, -20, 0});
  float v0 = rb.velocity().y;
  w.steps(5);
  EXPECT_NEAR(rb.velocity().y - v0, -20 * 5 * kStep, 1e-4f);
}

TEST(Body, ARestingBallFallsAsleepAndReadsExactlyZero) {
  World w;
  w.load([](Scene& s) {
    floor(s);
    ball(s, "Ball", {0, 1, 0});
  });
  RigidBody& rb = w.body("Ball");
  int asleep_at = -1;
  for (int i = 0; i < 500 && asleep_at < 0; ++i) {
    w.steps(1);
    if (rb.is_sleeping()) asleep_at = i;
  }
  ASSERT_GE(asleep_at, 0) << "a ball at rest falls asleep";
  EXPECT_EQ(rb.velocity(), Vec3{});
  EXPECT_EQ(rb.angular_velocity(), Vec3{});
  EXPECT_NEAR(w.find("Ball").transform().position().y, 0.3f, 0.02f);
  // Walking a body wakes it; the contact with the floor is kept (no fall through).
  Object& o = w.find("Ball");
  o.transform().set_position(o.transform().position() + Vec3{0.5f, 0, 0});
  w.steps(1);
  EXPECT_FALSE(rb.is_sleeping());
  w.steps(20);
  EXPECT_NEAR(o.transform().position().y, 0.3f, 0.02f);
}

// The bot takes a ball for still when its vertical speed is exactly zero, and a ball rolling
// along the ground must pass that test as well as a ball at rest.
TEST(Body, ABallLyingOrRollingOnTheGroundHasNoVerticalSpeed) {
  for (float speed : {0.0f, 0.3f, -3.0f, 10.0f}) {
    SCOPED_TRACE(speed);
    World w;
    w.load([](Scene& s) {
      box(s, "Pitch", {0, -0.5f, 0}, {200, 1, 1});  // long and thin: hard on contact normals
      RigidBody& rb = ball(s, "Ball", {-80, 2, 0}, 0.4f);
      rb.set_angular_drag(0.4f);
      auto m = std::make_shared<engine::PhysicMaterial>();
      m->bounciness = 0.6f;
      m->bounce_combine = engine::Combine::Maximum;
      rb.object().get_component<engine::SphereCollider>()->material = m;
    });
    RigidBody& rb = w.body("Ball");
    w.steps(300);  // the bounces die out
    rb.set_velocity({speed, 0, 0});
    int moving = 0;
    for (int i = 0; i < 150; ++i) {
      w.steps(1);
      moving += rb.velocity().y != 0;
    }
    EXPECT_EQ(moving, 0);
    EXPECT_NEAR(w.find("Ball").transform().position().y, 0.4f, 1e-4f) << "on the ground, not in it";
    if (speed != 0) {
      EXPECT_NE(rb.velocity().x, 0) << "and still rolling";
    }
  }
}

TEST(Body, DragSlowsTheBodyByItsRate) {
  World w;
  w.load([](Scene& s) {
    auto& rb = ball(s, "Ball", {0, 5, 0});
    rb.set_use_gravity(false);
    rb.set_drag(5);
  });
  RigidBody& rb = w.body("Ball");
  rb.set_velocity({10, 0, 0});
  w.steps(1);
  EXPECT_NEAR(rb.velocity().x, 10 * (1 - 5 * kStep), 1e-4f);
}

}  // namespace
