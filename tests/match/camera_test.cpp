// The camera is sized to the screen's shape when the match is created, and again whenever the
// frame changes size.
#include "game_fixture.h"

using match_test::Game;

namespace {

struct Case {
  const char* what;
  engine::Vec2 frame;
  float size;
  engine::Vec3 position;
};

}  // namespace

TEST(CameraSizing, FollowsTheAspectThresholds) {
  const engine::Vec3 kept = tuning::world::kCameraPosition;
  const float scene_size = tuning::world::kCameraSize;
  const Case cases[] = {
      {"2.2", {2200, 1000}, 5.5f, {0, -0.28f, -10}},
      // Exactly 2.16: its float lies a hair above the double 2.16, so the widest case holds.
      {"2.16", {2160, 1000}, 5.5f, {0, -0.28f, -10}},
      // Just below 2.16 as a float: the next case down.
      {"2.1599", {21599, 10000}, 6.4f, kept},
      {"16:9", {1920, 1080}, 6.4f, kept},
      {"1.7", {1700, 1000}, 6.4f, kept},
      {"1.65", {1650, 1000}, 6.4f, kept},
      {"1.6", {1600, 1000}, 6.4f, kept},
      // Below 1.6 and not below 1.5: the size the scene set stays.
      {"1.5999", {15999, 10000}, scene_size, kept},
      {"1.55", {1550, 1000}, scene_size, kept},
      {"1.5", {1500, 1000}, scene_size, kept},
      {"1.4999", {14999, 10000}, 7.5f, kept},
      {"4:3", {1440, 1080}, 7.5f, kept},
      // Narrower than 4:3 the view widens to keep both goals, upward from the scenery's
      // lowest edge.
      {"5:4", {1000, 800}, 7.68f, kept},
      {"1:1", {1000, 1000}, 9.6f, {0, 1.6f, -10}},
  };
  for (const Case& c : cases) {
    Game g(c.frame);
    g.load();
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->orthographic_size, c.size) << c.what;
    engine::Vec3 p = cam->transform().position();
    EXPECT_FLOAT_EQ(p.x, c.position.x) << c.what;
    EXPECT_FLOAT_EQ(p.y, c.position.y) << c.what;
    EXPECT_FLOAT_EQ(p.z, c.position.z) << c.what;
  }
}

TEST(CameraSizing, EveryViewShowsBothGoalMouths) {
  // The narrowest views must still reach past the goal mouths.
  for (engine::Vec2 frame : {engine::Vec2{1500, 1000}, engine::Vec2{1440, 1080},
                             engine::Vec2{1920, 1080}, engine::Vec2{2340, 1080}}) {
    Game g(frame);
    g.load();
    engine::Camera* cam = engine::Camera::main();
    float left = cam->viewport_to_world_point({0, 0.5f, 10}).x;
    float right = cam->viewport_to_world_point({1, 0.5f, 10}).x;
    EXPECT_LT(left, -tuning::world::kGoalMouthX - 0.5f) << frame.x << "x" << frame.y;
    EXPECT_GT(right, tuning::world::kGoalMouthX + 0.5f) << frame.x << "x" << frame.y;
  }
}
