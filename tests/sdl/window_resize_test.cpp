// A real window resized in the middle of a match, in real time (skipped without a display):
// the frame, the camera and the controls follow it, and an upright window holds the match
// under the "turn your device" card. With NOGGIN_TEST_SHOTS=folder the frame after each resize
// is kept there as a PNG.
#include <cstdlib>

#include "app/drivers.h"
#include "scenes/game_tuning.h"
#include "scenes/scenes.h"
#include "sdl_fixture.h"
#include "window_run.h"
#include "support/temp_dir.h"

using namespace engine;

namespace {

void keep_shot(SdlPlatform& p, int step, Vec2 size) {
  const char* dir = std::getenv("NOGGIN_TEST_SHOTS");
  if (dir && *dir)
    p.save_screenshot(std::string(dir) + "/resize-" + std::to_string(step) + "-" +
                      std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)) + ".png");
}

// Drawn frames in real time for about `seconds`, each waiting for the display.
void play(Engine& eng, SdlPlatform& p, double seconds) {
  int64_t until = p.now_ns() + int64_t(seconds * 1e9);
  while (p.now_ns() < until) eng.run_drawn_frame(p.now_ns());
}

bool in_view(Vec3 world) {
  Vec3 vp = Camera::main()->world_to_viewport_point(world);
  return vp.x >= 0 && vp.x <= 1 && vp.y >= 0 && vp.y <= 1;
}

}  // namespace

TEST(SdlPlatform, AWindowResizedMidMatchKeepsTheMatchInViewOrHoldsItUnderTheCard) {
  if (!has_display()) GTEST_SKIP() << "no display (run under xvfb-run to open a real window)";
  test_support::TempDir dir;
  SdlOptions o;
  o.width = 1920;
  o.height = 1080;
  o.audio = false;
  std::string error;
  auto platform = SdlPlatform::create(o, &error);
  ASSERT_NE(platform, nullptr) << error;
  EngineConfig config;
  config.settings_path = dir.file("settings.ini");
  config.seed = 7;
  Engine eng(config, platform.get());
  eng.log().set_echo(false);
  scenes::register_all(eng);
  eng.load_scene(scenes::kGame);
  eng.run_frames(2);
  app::tap_object(eng, "TutorialDismiss", -1);
  // Into play quickly, without drawing; then in real time.
  eng.set_drawing(false);
  eng.run_frames(300);
  eng.set_drawing(true);
  play(eng, *platform, 0.3);
  int step = 0;
  keep_shot(*platform, step++, {1920, 1080});

  namespace tw = tuning::world;
  for (Vec2 size : {Vec2{1000, 800}, Vec2{1080, 1920}, Vec2{1920, 1080}}) {
    SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
    int64_t before = eng.time().frame();
    platform->resize_window(int(size.x), int(size.y));
    play(eng, *platform, 0.5);
    ASSERT_EQ(eng.screen_size(), size);
    keep_shot(*platform, step++, size);
    Image shot = platform->last_frame();
    EXPECT_EQ(shot.width, int(size.x));
    EXPECT_EQ(shot.height, int(size.y));
    bool upright = size.y > size.x;
    EXPECT_EQ(eng.held(), upright);
    EXPECT_EQ(eng.scene().find("TurnDeviceCard") != nullptr, upright);
    if (upright) {
      // The one tick at most that ran before the card came up; none since.
      EXPECT_LE(eng.time().frame() - before, 1);
      continue;
    }
    EXPECT_GT(eng.time().frame() - before, 20) << "the match runs on";
    for (float x : {-tw::kGoalMouthX - 0.5f, tw::kGoalMouthX + 0.5f})
      EXPECT_TRUE(in_view({x, tw::kCrossbarY, 0}) && in_view({x, tw::kFieldTop, 0}));
    for (const char* tag : {"PlayerHead", "EnemyHead"})
      EXPECT_TRUE(in_view(eng.scene().find_with_tag(tag)->transform().position())) << tag;
    for (const char* name : {"HudTop", "PauseButton", "JoystickArea", "ActionArea", "Shoot"}) {
      Rect r = screen_rect(*eng.scene().find(name));
      EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x_max() <= size.x + 0.5f &&
                  r.y_max() <= size.y + 0.5f)
          << name;
    }
  }
}

TEST(SdlPlatform, AWindowCannotBeMadeSmallerThanItsLayoutAllows) {
  if (!has_display()) GTEST_SKIP() << "no display (run under xvfb-run to open a real window)";
  SdlOptions o;
  o.width = 800;
  o.height = 450;
  o.audio = false;
  std::string error;
  auto platform = SdlPlatform::create(o, &error);
  ASSERT_NE(platform, nullptr) << error;
  platform->resize_window(300, 200);
  Vec2 size = platform->frame_size();
  EXPECT_GE(size.x, o.min_width);
  EXPECT_GE(size.y, o.min_height);
}
