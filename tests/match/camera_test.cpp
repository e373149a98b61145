// The camera is sized to the screen's shape when the match is created, and again whenever the
// frame changes size.
#include <algorithm>
#include <string>
#include <utility>

#include "engine/render.h"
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
  const float widest = tuning::world::kMinViewHalfWidth, lowest = tuning::world::kViewBottom;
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
      {"5:4", {1000, 800}, widest / 1.25f, kept},
      {"1:1", {1000, 1000}, widest, {0, lowest + widest, -10}},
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

// The world x span of what an object's picture covers (its quad, through its scale).
std::pair<float, float> drawn_span(engine::Object& o) {
  const engine::Renderer* r = o.get_component<engine::Renderer>();
  engine::Vec3 a = o.transform().transform_point({-r->size.x / 2, 0, 0});
  engine::Vec3 b = o.transform().transform_point({r->size.x / 2, 0, 0});
  return {std::min(a.x, b.x), std::max(a.x, b.x)};
}

TEST(CameraSizing, EveryViewShowsBothGoalsWholeWithTheBorderPostsBeyondThem) {
  // The four shapes the layout is made for, and the band from 1.5 to 1.6 whose size the scene
  // sets.
  for (engine::Vec2 frame : {engine::Vec2{2340, 1080}, engine::Vec2{1920, 1080},
                             engine::Vec2{1280, 800}, engine::Vec2{1024, 768},
                             engine::Vec2{1500, 1000}, engine::Vec2{1550, 1000}}) {
    const std::string at = std::to_string(int(frame.x)) + "x" + std::to_string(int(frame.y));
    Game g(frame);
    g.load();
    g.eng.run_frames(1);
    engine::Camera* cam = engine::Camera::main();
    float left = cam->viewport_to_world_point({0, 0.5f, 10}).x;
    float right = cam->viewport_to_world_point({1, 0.5f, 10}).x;
    auto [gl0, gl1] = drawn_span(*g.eng.scene().find("GoalLeftFrame"));
    auto [gr0, gr1] = drawn_span(*g.eng.scene().find("GoalRightFrame"));
    EXPECT_GE(gl0, left) << at << ": the left goal is cut off";
    EXPECT_LE(gr1, right) << at << ": the right goal is cut off";
    EXPECT_LT(gl1, -tuning::world::kGoalMouthX + 0.6f) << at;
    EXPECT_GT(gr0, tuning::world::kGoalMouthX - 0.6f) << at;
    // Each post stands whole at its edge of the view, outside the goal.
    auto [pl0, pl1] = drawn_span(*g.eng.scene().find("BorderLeftPost"));
    auto [pr0, pr1] = drawn_span(*g.eng.scene().find("BorderRightPost"));
    EXPECT_GE(pl0, left) << at;
    EXPECT_LT(pl0, left + 0.1f) << at << ": the left post is not at the edge";
    EXPECT_LE(pr1, right) << at;
    EXPECT_GT(pr1, right - 0.1f) << at << ": the right post is not at the edge";
  }
}
