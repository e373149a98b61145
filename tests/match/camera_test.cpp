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

TEST(CameraSizing, TheUsualShapesKeepTheirSizes) {
  const engine::Vec3 kept = tuning::world::kCameraPosition;
  const float widest = tuning::world::kMinViewHalfWidth, lowest = tuning::world::kViewBottom;
  const float scenery = tuning::world::kMaxViewHalfWidth;
  const engine::Vec3 down{0, -0.28f, -10};
  const Case cases[] = {
      {"19.5:9", {2340, 1080}, 5.5f, down},
      {"2.2", {2200, 1000}, 5.5f, down},
      {"2.16", {2160, 1000}, 5.5f, down},
      {"16:9", {1920, 1080}, 6.4f, kept},
      {"1.7", {1700, 1000}, 6.4f, kept},
      {"1.6", {1600, 1000}, 6.4f, kept},
      {"4:3", {1440, 1080}, 7.5f, kept},
      // Wider than the scenery at 5.5: the view keeps to the scenery's width, its top edge
      // where 5.5 puts it.
      {"2560x1080", {2560, 1080}, scenery / (2560.0f / 1080), {0, 5.5f - 0.28f - scenery / (2560.0f / 1080), -10}},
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
    EXPECT_NEAR(cam->orthographic_size, c.size, 1e-4) << c.what;
    engine::Vec3 p = cam->transform().position();
    EXPECT_NEAR(p.x, c.position.x, 1e-4) << c.what;
    EXPECT_NEAR(p.y, c.position.y, 1e-4) << c.what;
    EXPECT_FLOAT_EQ(p.z, c.position.z) << c.what;
  }
}

TEST(CameraSizing, TheSizeChangesSmoothlyWithTheAspectAndTheViewStaysOnTheScenery) {
  // Before, the size jumped from 6.4 to 5.5 between 2320x1080 and 2340x1080 (the heads 15%
  // smaller on the narrower phone), and views at 2.03 to 2.16 and above 2.36 reached past the
  // scenery's ends (flat sky at both sides). A frame resized a pixel at a time from 1:1 to 3:1.
  Game g({1080, 1080});
  g.load();
  g.eng.run_frames(1);
  engine::Camera* cam = engine::Camera::main();
  float last_size = cam->orthographic_size, last_half = last_size;
  float last_top = cam->transform().position().y + last_size;
  for (int w = 1081; w <= 3240; ++w) {
    g.resize({float(w), 1080});
    g.eng.run_frames(1);
    const float aspect = float(w) / 1080;
    const float size = cam->orthographic_size, half = size * aspect;
    const float top = cam->transform().position().y + size;
    SCOPED_TRACE(testing::Message() << w << "x1080");
    ASSERT_LT(std::abs(size - last_size), 0.03f) << "a step in the camera's size";
    ASSERT_LT(std::abs(top - last_top), 0.03f) << "a step in the view's top";
    ASSERT_LE(half, tuning::world::kSceneryHalfWidth) << "the view reaches past the scenery";
    ASSERT_GE(half, last_half - 0.01f) << "a wider frame shows less across";
    last_size = size;
    last_half = half;
    last_top = top;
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
                             engine::Vec2{2220, 1080}, engine::Vec2{2560, 1080},
                             engine::Vec2{3088, 1440}, engine::Vec2{2280, 1080},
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
