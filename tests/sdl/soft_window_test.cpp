// A window with no GPU (SDL's software renderer, asked for by name here): the drawer composes
// the frame in the window's own surface, as it does headless, and the window shows the very
// frame a headless run draws of the same moment; after a resize it draws at the new size.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "engine/engine.h"
#include "engine/sdl/sdl_platform.h"
#include "scenes/scenes.h"
#include "window_run.h"

using namespace engine;

namespace {

// The Game scene's first frames (the tutorial card over the waiting match), drawn on `p`.
Image game_frames(SdlPlatform& p, int frames) {
  Engine eng({}, &p);
  eng.log().set_echo(false);
  scenes::register_all(eng);
  eng.load_scene(scenes::kGame);
  for (int i = 0; i < frames; ++i) eng.run_frame();
  return p.last_frame();
}

}  // namespace

TEST(SoftWindow, AWindowWithoutAGpuShowsTheHeadlessFrameAndFollowsAResize) {
  if (!has_display()) GTEST_SKIP() << "no display (run under xvfb-run to open a real window)";
  const char* before = std::getenv("SDL_RENDER_DRIVER");
  std::string kept = before ? before : "";
  setenv("SDL_RENDER_DRIVER", "software", 1);
  SdlOptions o;
  o.width = 640;
  o.height = 360;
  o.audio = false;
  std::string error;
  auto window = SdlPlatform::create(o, &error);
  if (before) setenv("SDL_RENDER_DRIVER", kept.c_str(), 1); else unsetenv("SDL_RENDER_DRIVER");
  ASSERT_NE(window, nullptr) << error;
  EXPECT_TRUE(window->composes_window());
  EXPECT_FALSE(window->vsync()) << "a surface sent to the display does not wait for it";

  o.headless = true;
  auto headless = SdlPlatform::create(o, &error);
  ASSERT_NE(headless, nullptr) << error;

  Image shown = game_frames(*window, 5);
  Image drawn = game_frames(*headless, 5);
  ASSERT_EQ(shown.width, 640);
  ASSERT_EQ(shown.height, 360);
  ASSERT_EQ(drawn.width, shown.width);
  size_t differ = 0;
  for (size_t i = 0; i < shown.pixels.size(); ++i)
    if (std::memcmp(&shown.pixels[i], &drawn.pixels[i], sizeof(Rgba)) != 0) ++differ;
  EXPECT_EQ(differ, 0u) << "pixels of the window's frame unlike the headless one";

  window->resize_window(800, 450);
  Image resized = game_frames(*window, 3);
  EXPECT_EQ(resized.width, 800);
  EXPECT_EQ(resized.height, 450);
  EXPECT_TRUE(window->composes_window());
}
