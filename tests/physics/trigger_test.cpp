// Trigger volumes: enter and leave exactly once, on the step the overlap begins and ends, for
// slow and fast, dynamic, kinematic and sleeping bodies; volumes that follow a character; who
// is told; removal and deactivation inside a volume; what volumes do not see.
#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"

using namespace phys_test;
using engine::RigidBody;

namespace {

// The ball (radius 0.3) overlaps a unit volume centred at x = 0 while |x| < 0.8.
constexpr float kReach = 0.8f;

// Works out the expected steps on its own, from the ball's position after each step, and compares
// them with the steps the journal recorded. Each case gets a fresh world, so no contact carries
// over.
TEST(Trigger, EnterAndLeaveOnceOnTheStepsTheOverlapBeginsAndEnds) {
  struct Case {
    float speed;  // units a second
    bool kinematic;
  };
  const Case cases[] = {{0.5f, false}, {10, false}, {25, false}, {0.5f, true}, {10, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << (c.kinematic ? " kinematic" : " dynamic"));
    Journal j;
    World w;
    w.load([&](Scene& s) {
      listen(volume(s, "Volume", {0, 5, 0}, {1, 1, 1}), j);
      // The odd start keeps the ball off the exact edge at 0.8, where rounding would decide the
      // answer. At 10 units a second it moves 0.2 a step: -1.013, -0.813, then -0.613, clearly
      // inside.
      RigidBody& rb = ball(s, "Ball", {-1.013f, 5, 0});
      rb.set_use_gravity(false);
      rb.set_kinematic(c.kinematic);
      listen(rb.object(), j);
    });
    RigidBody& rb = w.body("Ball");
    Object& o = w.find("Ball");
    if (!c.kinematic) rb.set_velocity({c.speed, 0, 0});
    uint64_t first_in = 0, first_out = 0;
    bool inside = false;
    // The slowest case moves 0.01 a step and needs about 302 steps to reach x = 2, so 400 is
    // enough. Going on past 0.8 gives a repeated enter or leave time to show.
    for (int i = 0; i < 400 && o.transform().position().x < 2; ++i) {
      if (c.kinematic)
        o.transform().set_position(o.transform().position() + Vec3{c.speed * 0.02f, 0, 0});
      w.steps(1);
      bool now = std::fabs(o.transform().position().x) < kReach;
      // Zero stands for "not seen yet"; the count is read after a step has run, so a real value is
      // at least 1.
      if (now && !inside && !first_in) first_in = w.step_count();
      if (!now && inside && !first_out) first_out = w.step_count();
      inside = now;
    }
    // Without a real crossing the step comparisons below would prove nothing.
    ASSERT_NE(first_in, 0u);
    ASSERT_NE(first_out, 0u);
    EXPECT_EQ(j.count("Volume: in Ball"), 1);
    EXPECT_EQ(j.count("Ball: in Volume"), 1);
    EXPECT_EQ(j.count("Volume: out Ball"), 1);
    EXPECT_EQ(j.count("Ball: out Volume"), 1);
    EXPECT_EQ(j.lines.size(), 4u);
    EXPECT_EQ(j.step_of("Volume: in Ball"), first_in);
    EXPECT_EQ(j.step_of("Volume: out Ball"), first_out);
  }
}

// A strike changes the ball's speed within the step: the enter comes on that step all the same.
TEST(Trigger, AStrikeIntoAVolumeEntersOnTheStepOfTheStrike) {
  Journal j;
  World w;
  w.load([&](Scene& s) {
    listen(volume(s, "Volume", {0, 5, 0}, {1, 1, 1}), j);
    ball(s, "Ball", {-1.2f, 5, 0}).set_use_gravity(false);
  });
  w.steps(3);
  // From rest at -1.2 the strike carries the ball to about -0.6, past the edge at -0.8. Its speed
  // before the step was zero, so an overlap foreseen from that speed alone would be missed.
  w.body("Ball").add_force({1500, 0, 0});  // 30 units a second: 0.6 in the step
  w.steps(1);
  ASSERT_LT(w.find("Ball").transform().position().x, -kReach + 0.3f);
  EXPECT_EQ(j.step_of("Volume: in Ball"), w.step_count());
}

// A character walked by placing carries a zone above its head over a ball that sleeps in the
// air: the zone sees the sleeping ball, never its own character, and does not wake the ball.
TEST(Trigger, AZoneOnAWalkedCharacterMovesWithIt) {
  for (bool kinematic : {false, true}) {
    SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
    Journal j;
    World w;
    w.load([&](Scene& s) {
      floor(s);
      Object& ch = s.create("Char");
      // Steps of 0.05 from here pass the edge between -0.807 and -0.757, not on it.
      ch.transform().set_position({-3.007f, 0.8f, 0});
      ch.add_component<engine::SphereCollider>().radius = 0.8f;
      auto& rb = ch.add_component<RigidBody>();
      rb.set_freeze_rotation(true);
      rb.set_kinematic(kinematic);
      listen(ch, j);
      Object& zone = volume(s, "Zone", {}, {1, 1, 1}, &ch);
      // The character's centre is at 0.8, so the zone's centre is at height 3, level with the
      // ball.
      zone.transform().set_local_position({0, 2.2f, 0});
      listen(zone, j);
      RigidBody& b = ball(s, "Ball", {0, 3, 0});
      b.set_use_gravity(false);
      listen(b.object(), j);
    });
    w.steps(10);
    // Sleep is forced before the walk starts, so the zone has to find a body that is already at
    // rest.
    w.body("Ball").sleep();
    Object& ch = w.find("Char");
    uint64_t first_in = 0, first_out = 0;
    bool inside = false;
    for (int i = 0; i < 200 && ch.transform().position().x < 3; ++i) {
      ch.transform().set_position(ch.transform().position() + Vec3{0.05f, 0, 0});
      w.steps(1);
      // The zone shares the character's x and the ball stays at x = 0, so the character's x alone
      // decides the overlap.
      bool now = std::fabs(ch.transform().position().x) < kReach;
      if (now && !inside && !first_in) first_in = w.step_count();
      if (!now && inside && !first_out) first_out = w.step_count();
      inside = now;
    }
    EXPECT_TRUE(w.body("Ball").is_sleeping());
    EXPECT_EQ(j.count("Zone: in Ball"), 1);
    EXPECT_EQ(j.count("Ball: in Zone"), 1);
    EXPECT_EQ(j.count("Zone: out Ball"), 1);
    EXPECT_EQ(j.count("Ball: out Zone"), 1);
    EXPECT_EQ(j.step_of("Zone: in Ball"), first_in);
    EXPECT_EQ(j.step_of("Zone: out Ball"), first_out);
    // Counts the lines that don't mention the ball; the zone reporting its own character would
    // show up here.
    int others = 0;
    for (auto& l : j.lines) others += l.text.find("Ball") == std::string::npos;
    EXPECT_EQ(others, kinematic ? 0 : 1) << "only the character's landing on the floor";
  }
}

// The wheel has the collider but no body of its own, and its parent, the cart, has the body. Both
// hear of the goal, while the goal names only the wheel.
TEST(Trigger, TheVolumeTheColliderAndItsBodyAreTold) {
  Journal j;
  World w;
  w.load([&](Scene& s) {
    listen(volume(s, "Goal", {0, 5, 0}, {1, 1, 1}), j);
    Object& cart = s.create("Cart");
    cart.transform().set_position({-2, 5, 0});
    auto& rb = cart.add_component<RigidBody>();
    rb.set_use_gravity(false);
    Object& wheel = s.create("Wheel", &cart);
    wheel.add_component<engine::SphereCollider>().radius = 0.3f;
    listen(cart, j);
    listen(wheel, j);
  });
  w.body("Cart").set_velocity({5, 0, 0});
  // Fifty steps at 0.1 each take the cart from -2 to about 3, through both edges.
  w.steps(50);
  for (const char* line : {"Goal: in Wheel", "Wheel: in Goal", "Cart: in Goal", "Goal: out Wheel",
                           "Wheel: out Goal", "Cart: out Goal"})
    EXPECT_EQ(j.count(line), 1) << line;
  EXPECT_EQ(j.lines.size(), 6u);
}

TEST(Trigger, RemovingOrDeactivatingAnObjectInsideAVolumeLeavesOnce) {
  for (bool remove : {true, false}) {
    SCOPED_TRACE(remove ? "removed" : "deactivated");
    Journal j;
    World w;
    w.load([&](Scene& s) {
      listen(volume(s, "Volume", {0, 5, 0}, {2, 2, 1}), j);
      RigidBody& rb = ball(s, "Ball", {0, 5, 0});
      rb.set_use_gravity(false);
      listen(rb.object(), j);
    });
    w.steps(5);
    ASSERT_EQ(j.count("Volume: in Ball"), 1);
    // This reference is used again only in the deactivated case, since the removed object may be
    // gone after the steps.
    Object& ball = w.find("Ball");
    if (remove)
      w.eng.scene().remove(ball);
    else
      ball.set_active(false);
    w.steps(20);
    EXPECT_EQ(j.count("Volume: out Ball"), 1);
    EXPECT_EQ(j.count("Ball: out Volume"), 0) << "an object switched off or going is not called";
    // Two enters and the volume's own leave.
    EXPECT_EQ(j.lines.size(), 3u);
    if (!remove) {
      ball.set_active(true);
      w.steps(5);
      EXPECT_EQ(j.count("Volume: in Ball"), 2) << "back in the volume";
      EXPECT_EQ(j.lines.size(), 5u);
    }
  }
}

TEST(Trigger, PlacingABodyRaisesNoFalseEnterOrLeave) {
  Journal j;
  World w;
  w.load([&](Scene& s) {
    // The volume spans -2 to 2 in x and 3 to 7 in y, so the ball is inside it at each place the
    // loop below chooses.
    listen(volume(s, "Volume", {0, 5, 0}, {4, 4, 1}), j);
    ball(s, "Ball", {0, 5, 0}).set_use_gravity(false);
  });
  Object& o = w.find("Ball");
  w.steps(1);
  for (int i = 0; i < 40; ++i) {
    // Jumps 2 units up or down each step, between y = 4 and y = 6, while x creeps from -1.2 to
    // 1.14. A volume that took a placing for a leave and a new enter would add lines.
    o.transform().set_position({-1.2f + 0.06f * float(i), 5 + (i % 2 ? 1.0f : -1.0f), 0});
    w.steps(1);
  }
  EXPECT_EQ(j.count("Volume: in Ball"), 1);
  EXPECT_EQ(j.lines.size(), 1u);
  o.transform().set_position({5, 5, 0});
  w.steps(1);
  EXPECT_EQ(j.count("Volume: out Ball"), 1) << "placed outside: left at once";
  o.transform().set_position({0, 5, 0});
  w.steps(1);
  EXPECT_EQ(j.count("Volume: in Ball"), 2);
}

// A goal that switches off what enters it: the leave follows at the next step.
struct SwitchesOff : engine::ComponentOf<SwitchesOff> {
  void on_trigger_enter(Object& other) override { other.set_active(false); }
};

TEST(Trigger, AVolumeCallbackMayDeactivateWhatEntered) {
  Journal j;
  World w;
  w.load([&](Scene& s) {
    Object& goal = volume(s, "Goal", {0, 5, 0}, {1, 1, 1});
    goal.add_component<SwitchesOff>();
    listen(goal, j);
    ball(s, "Ball", {-1, 5, 0}).set_use_gravity(false);
  });
  // At 0.1 a step the ball reaches the edge at -0.8 after about two steps, well within the ten run
  // below.
  w.body("Ball").set_velocity({5, 0, 0});
  w.steps(10);
  EXPECT_FALSE(w.eng.scene().find("Ball"));
  EXPECT_EQ(j.count("Goal: in Ball"), 1);
  EXPECT_EQ(j.count("Goal: out Ball"), 1);
  // The leave isn't raised from inside the enter callback; it waits for the following step.
  EXPECT_EQ(j.step_of("Goal: out Ball"), j.step_of("Goal: in Ball") + 1);
}

TEST(Trigger, VolumesSeeNeitherVolumesNorFixedCollidersNorFilteredLayers) {
  Journal j;
  World w;
  w.load([&](Scene& s) {
    floor(s);
    listen(volume(s, "A", {0, 0, 0}, {2, 2, 1}), j);  // overlaps the floor
    listen(volume(s, "B", {0.5f, 0, 0}, {2, 2, 1}), j);  // and A
    Object& c = volume(s, "C", {5, 3, 0}, {2, 2, 1});
    c.set_layer(9);
    listen(c, j);
    // Set before the first step, so the ball, already at the centre of C, raises no enter.
    s.physics().set_layer_collision(9, 8, false);
    RigidBody& rb = ball(s, "Ball", {5, 3, 0});
    rb.set_use_gravity(false);
    rb.object().set_layer(8);
  });
  w.steps(10);
  EXPECT_EQ(j.lines.size(), 0u);
  // The ball hasn't moved: the overlap was there throughout, and only the filter changes. The pair
  // 9 and 0 still collides at this point.
  w.find("Ball").set_layer(0);
  w.steps(1);
  EXPECT_EQ(j.count("C: in Ball"), 1) << "a layer change shows at the next step";
  w.eng.scene().physics().set_layer_collision(9, 0, false);
  w.steps(1);
  EXPECT_EQ(j.count("C: out Ball"), 1) << "and so does a change of the matrix";
}

}  // namespace
