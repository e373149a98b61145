// The face's hinge: a damped spring that turns the face about its local z axis toward the
// target angle, within its limits, from its resting rotation.
#include <gtest/gtest.h>

#include <algorithm>

#include "physics_fixture.h"

using namespace phys_test;
using engine::HingeJoint;
using engine::JointSpring;
using engine::Quat;

namespace {

// The sign of peak is that of the real angle, so a turn toward -15 that swings a little too far
// gives a peak just below -15.
struct Turn {
  float final_angle;
  float peak;  // farthest reached in the direction of the target
};

// Sets the spring, runs the steps and keeps the farthest angle. Angles are multiplied by dir, the
// sign of the way to the target, so one max serves both directions: from 10 toward -5, dir is -1
// and peak climbs from -10 to 5, which is returned as -5.
Turn turn(HingeJoint& h, World& w, JointSpring s, int steps) {
  h.set_spring(s);
  float start = h.angle();
  float dir = s.target_position >= start ? 1.0f : -1.0f;
  float peak = start * dir;
  for (int i = 0; i < steps; ++i) {
    w.steps(1);
    peak = std::max(peak, h.angle() * dir);
  }
  return {h.angle(), peak * dir};
}

TEST(Hinge, TheSpringSettlesAtTheTargetWithoutWildOvershoot) {
  struct Case {
    float damper;
    float target;
    float max_overshoot;  // degrees past the target
  };
  const Case cases[] = {{40, 15, 0.01f}, {30, 15, 0.5f}, {20, 15, 3}, {40, -15, 0.01f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "damper " << c.damper << " target " << c.target);
    World w;
    const Quat rest = Quat::euler(0, 180, 0);
    w.load([&](Scene& s) {
      Object& head = s.create("Head");
      head.transform().set_position({0, 3, 0});
      head.add_component<engine::SphereCollider>().radius = 0.8f;
      // There is no floor in this world, so gravity would make the head fall.
      head.add_component<engine::RigidBody>().set_use_gravity(false);
      Object& face = s.create("Face", &head);
      face.transform().set_local_rotation(rest);
      face.add_component<HingeJoint>();
    });
    auto& h = *w.find("Face").get_component<HingeJoint>();
    Turn r = turn(h, w, {400, c.damper, c.target}, 100);
    EXPECT_NEAR(r.final_angle, c.target, 0.05f);
    // Absolute values let one check serve both signs: a peak of -15.005 for the target -15 is an
    // overshoot of 0.005.
    EXPECT_LE(std::abs(r.peak) - std::abs(c.target), c.max_overshoot);
    // The angle is multiplied in after the resting rotation, so it turns about the face's own z
    // axis.
    Quat expect = rest * Quat::angle_axis(h.angle(), {0, 0, 1});
    EXPECT_NEAR(angle_between(w.find("Face").transform().local_rotation(), expect), 0, 0.05f);
    EXPECT_NEAR(h.angular_speed(), 0, 0.1f);
  }
}

TEST(Hinge, ANewTargetTurnsItAndTheLimitsHold) {
  World w;
  w.load([&](Scene& s) {
    auto& h = s.create("Face").add_component<HingeJoint>();
    h.min_angle = -10;
    h.max_angle = 10;
  });
  auto& h = *w.find("Face").get_component<HingeJoint>();
  Turn r = turn(h, w, {400, 30, 15}, 100);
  EXPECT_FLOAT_EQ(r.final_angle, 10) << "held at the upper limit";
  EXPECT_LE(r.peak, 10);
  // Goes on from the 10 degrees where the last turn ended, so the way is downward.
  r = turn(h, w, {400, 30, -5}, 100);
  EXPECT_NEAR(r.final_angle, -5, 0.05f) << "the target changed at run time";
  r = turn(h, w, {400, 30, -90}, 100);
  EXPECT_FLOAT_EQ(r.final_angle, -10);
  // The peak is negative here, so holding the lower limit means staying at or above -10.
  EXPECT_GE(r.peak, -10);
}

}  // namespace
