// Rotations, placements, the clock and the random generator.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math.h"
#include "engine/random.h"
#include "engine/time.h"
#include "fixture.h"

using engine::Quat;
using engine::Vec3;

// Compares each axis with an absolute tolerance, because rotations in float rarely land on the
// exact value.
static void expect_near(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Rotation, EulerComposesZThenXThenYAboutTheWorldAxes) {
  // z first: +x turns to +y; then x: +y turns to +z; then y: +z turns to +x.
  expect_near(Quat::euler(0, 0, 90).rotate({1, 0, 0}), {0, 1, 0});
  expect_near(Quat::euler(90, 0, 90).rotate({1, 0, 0}), {0, 0, 1});
  expect_near(Quat::euler(90, 90, 90).rotate({1, 0, 0}), {1, 0, 0});
  // The characters' resting pose (90, 90, 90) stands local y along world z.
  expect_near(Quat::euler(90, 90, 90).rotate({0, 1, 0}), {0, 0, 1});
}

TEST(Rotation, EulerAnglesRoundTrip) {
  for (Vec3 e : {Vec3{10, 20, 30}, Vec3{0, 0, 359}, Vec3{80, 200, 10}, Vec3{300, 45, 120}}) {
    Vec3 back = Quat::euler(e).euler_angles();
    // Compared as rotations, not number by number, since different angle triples can describe the
    // same rotation.
    EXPECT_LT(engine::angle_between(Quat::euler(back), Quat::euler(e)), 0.01f)
        << e.x << "," << e.y << "," << e.z;
  }
  expect_near(Quat::euler(10, 20, 30).euler_angles(), {10, 20, 30}, 1e-3f);
  expect_near(Quat::euler(0, 0, -1).euler_angles(), {0, 0, 359}, 1e-3f);
}

TEST(Rotation, SlerpClampsItsFractionAndKeepsTurningThroughHalfTurns) {
  // Each is half a turn on from the one before, and c is the same rotation as a. Still, b to c
  // must go on through 360, written as 0 below, and not back through 180.
  Quat a = Quat::euler(90, 90, 90), b = Quat::euler(270, 90, 90), c = Quat::euler(450, 90, 90);
  EXPECT_LT(engine::angle_between(engine::slerp(a, b, -1), a), 0.01f);
  EXPECT_LT(engine::angle_between(engine::slerp(a, b, 2), b), 0.01f);
  // A half turn goes the way it is written: 90 -> 180 -> 270, then 270 -> 360 -> 450.
  EXPECT_LT(engine::angle_between(engine::slerp(a, b, 0.5f), Quat::euler(180, 90, 90)), 0.05f);
  EXPECT_LT(engine::angle_between(engine::slerp(b, c, 0.5f), Quat::euler(0, 90, 90)), 0.05f);
  // A quarter turn takes the short way.
  EXPECT_LT(engine::angle_between(engine::slerp(Quat::euler(0, 0, 10), Quat::euler(0, 0, 350), 0.5f),
                                  Quat::identity()),
            0.05f);
}

TEST(Rotation, VectorSlerpTurnsTheDirectionAndMovesTheLength) {
  Vec3 from{2, 0, 0}, to{0, 4, 0};
  Vec3 mid = engine::slerp(from, to, 0.5f);
  // Halfway in length is (2 + 4) / 2 = 3; a straight line would pass (1, 2), only about 2.24 long.
  EXPECT_NEAR(mid.length(), 3, 1e-4f);
  EXPECT_NEAR(std::atan2(mid.y, mid.x) * engine::kRadToDeg, 45, 1e-3f);
  // A zero vector has no direction to turn from, so the result moves in a straight line: a quarter
  // of (1, 1, 1).
  expect_near(engine::slerp(Vec3{}, Vec3{1, 1, 1}, 0.25f), {0.25f, 0.25f, 0.25f});
  expect_near(engine::slerp(Vec3{0.5f, 0.5f, 0.5f}, Vec3{1, 1, 1}, 0.5f), {0.75f, 0.75f, 0.75f});
}

TEST(Transform, WorldAndLocalPlacementsFollowTheParent) {
  EngineFixture f;
  engine::Object *parent = nullptr, *child = nullptr;
  f.load([&](engine::Scene& s) {
    parent = &s.create("p");
    child = &s.create("c", parent);
  });
  parent->transform().set_position({1, 1, 0});
  parent->transform().set_rotation(Quat::euler(0, 0, 90));
  parent->transform().set_local_scale({2, 2, 2});
  child->transform().set_local_position({1, 0, 0});
  // Scale, then turn, then shift: (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (1, 3, 0).
  expect_near(child->transform().position(), {1, 3, 0});
  child->transform().set_position({-1, 1, 0});
  // The way back: less the parent's position (-2, 0, 0), turned by -90 degrees (0, 2, 0), halved
  // (0, 1, 0).
  expect_near(child->transform().local_position(), {0, 1, 0});
  expect_near(child->transform().inverse_transform_point({-1, 1, 0}), {0, 0, 0});
  // With true the child keeps its world placement, so the parent's scale of 2 becomes its own.
  child->set_parent(nullptr, true);
  expect_near(child->transform().position(), {-1, 1, 0});
  expect_near(child->transform().lossy_scale(), {2, 2, 2});
}

TEST(Transform, UiRectanglesAnchorInsideTheirParent) {
  EngineFixture f;
  engine::Object *root = nullptr, *corner = nullptr, *stretch = nullptr;
  f.load([&](engine::Scene& s) {
    root = &s.create_ui("root", nullptr);
    root->transform().set_size_delta({1000, 500});
    root->transform().set_position({500, 250, 0});  // pivot in the middle: rect 0..1000 x 0..500
    corner = &s.create_ui("corner", root);
    // Both anchors sit at the parent's corner (1000, 0), and the offset (-10, 20) puts the pivot
    // at (990, 20). The rectangle is measured from the pivot, so a width of 100 starts at x =
    // -100.
    corner->transform().set_anchors({1, 0}, {1, 0});
    corner->transform().set_pivot({1, 0});
    corner->transform().set_size_delta({100, 50});
    corner->transform().set_anchored_position({-10, 20});
    stretch = &s.create_ui("stretch", root);
    // With the anchors apart the size follows the parent: 1000 x 250 between them, plus (-20, 0),
    // gives 980 x 250.
    stretch->transform().set_anchors({0, 0}, {1, 0.5f});
    stretch->transform().set_size_delta({-20, 0});
  });
  expect_near(corner->transform().position(), {990, 20, 0});
  engine::Rect r = corner->transform().rect();
  EXPECT_FLOAT_EQ(r.x, -100);
  EXPECT_FLOAT_EQ(r.y, 0);
  EXPECT_EQ(stretch->transform().rect_size(), (engine::Vec2{980, 250}));
  expect_near(stretch->transform().position(), {500, 125, 0});
}

TEST(Clock, FramesAreExactSixtiethsAndPhysicsStepsFollowGameTime) {
  engine::Time t;
  int steps = 0;
  for (int i = 0; i < 6; ++i) {
    t.begin_frame();
    steps += t.take_physics_steps();
  }
  EXPECT_EQ(t.ticks(), engine::Time::to_ticks(0.1));
  EXPECT_DOUBLE_EQ(t.time(), 0.1);
  // The fifth step falls due at exactly 0.1 s, so a clock that fell a hair short would give 4.
  EXPECT_EQ(steps, 5);
  t.set_time_scale(0);
  t.begin_frame();
  EXPECT_EQ(t.delta_time(), 0);
  EXPECT_EQ(t.take_physics_steps(), 0);
  t.set_time_scale(0.5f);
  for (int i = 0; i < 12; ++i) t.begin_frame();
  // 12 frames at half speed add 0.1 s. The unscaled clock counts all 6 + 1 + 12 = 19 frames, the
  // paused one too.
  EXPECT_DOUBLE_EQ(t.time(), 0.2);
  EXPECT_DOUBLE_EQ(t.unscaled_time(), 19.0 / 60);
}

TEST(RandomNumbers, RangesMatchTheirDefinitionAndSeedsReplay) {
  engine::Random r(42);
  bool seen[4] = {};
  for (int i = 0; i < 1000; ++i) {
    int v = r.range(1, 5);
    ASSERT_GE(v, 1);
    ASSERT_LT(v, 5) << "the upper bound is excluded";
    seen[v - 1] = true;
  }
  for (bool s : seen) EXPECT_TRUE(s);
  // An empty range gives its lower bound.
  EXPECT_EQ(r.range(3, 3), 3);
  float lo = 1, hi = 0;
  for (int i = 0; i < 200000; ++i) {
    float v = r.value();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 1);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 1e-4f);
  EXPECT_GT(hi, 1 - 1e-4f);
  engine::Random a(7), b(7), c(8);
  bool differ = false;
  for (int i = 0; i < 10; ++i) {
    uint32_t x = a.next_u32();
    EXPECT_EQ(x, b.next_u32());
    // Gathered over ten draws, as different seeds may still agree on one.
    differ |= x != c.next_u32();
  }
  EXPECT_TRUE(differ);
}
