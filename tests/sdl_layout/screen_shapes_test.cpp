// The Game scene drawn at the shapes of today's phones: the scenery reaches both edges of the
// screen (no flat band of sky at either side), and with a notch's insets the controls and the
// HUD keep inside the safe area while the scenery still fills the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera.h"
#include "match/pause_manager.h"
#include "sdl_layout/screen.h"

namespace {

// A colour no scenery uses, given to the camera's clear: whatever shows it is bare background.
const engine::Color kBare = engine::Color::rgb(0xff00ff);

// Pixels of the bare colour in the frame's outer columns (two at each side).
int bare_at_the_sides(const engine::Image& img) {
  int n = 0;
  for (int x : {0, 1, img.width - 2, img.width - 1})
    for (int y = 0; y < img.height; ++y) {
      const engine::Rgba& p = img.at(x, y);
      n += p.r == 255 && p.g == 0 && p.b == 255;
    }
  return n;
}

void play_to_the_kick_off(Screen& s) {
  s.start_match();
  s.frames(160);
}

TEST(ScreenShapes, TheSceneryReachesBothSidesAtEveryPhonesShape) {
  // Before: flat sky 13 px a side at 2220x1080, 30 at 2280x1080, 40-58 at 3040x1440 and 81 at
  // 3088x1440 (and at 2560x1080). NOGGIN_SHOTS=folder keeps each frame.
  const std::vector<ScreenSize> shapes{{2220, 1080}, {2280, 1080}, {2320, 1080}, {2340, 1080},
                                       {2560, 1080}, {3040, 1440}, {3088, 1440}, {1334, 750},
                                       {1920, 1080}, {1024, 768}};
  for (const ScreenSize& size : shapes) {
    SCOPED_TRACE(size.name());
    Screen s(size, {{"Tutorial", 1}}, 5);
    play_to_the_kick_off(s);
    s.shot("match");
    engine::Camera::main()->background = kBare;
    EXPECT_EQ(bare_at_the_sides(s.draw(2)), 0) << "flat background at the screen's sides";
  }
}

TEST(ScreenShapes, WithANotchTheControlsAndTheHudKeepInsideTheSafeArea) {
  // The insets of a phone held sideways with its notch at the left (and the same at the right,
  // as the page reports them for either way round), and a bottom bar.
  struct Case {
    ScreenSize size;
    engine::SafeArea safe;
  };
  const Case cases[] = {{{2340, 1080}, {47, 0, 47, 21}}, {{2220, 1080}, {90, 0, 90, 40}},
                        {{3088, 1440}, {120, 30, 120, 0}}};
  const char* controls[] = {"Jump",        "Combo",        "HeadKick",   "AirShoot",
                            "Shoot",       "JoystickArea", "PauseButton", "HudTop"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size.name());
    Screen s(c.size, {{"Tutorial", 1}}, 5);
    s.platform->set_safe_area(c.safe);
    play_to_the_kick_off(s);
    s.shot("safe_area");
    const float x0 = c.safe.left, x1 = float(c.size.width) - c.safe.right;
    const float y0 = c.safe.bottom, y1 = float(c.size.height) - c.safe.top;
    for (const char* name : controls) {
      engine::Rect r = engine::screen_rect(s.get(name));
      EXPECT_GE(r.x_min(), x0 - 0.5f) << name;
      EXPECT_LE(r.x_max(), x1 + 0.5f) << name;
      EXPECT_GE(r.y_min(), y0 - 0.5f) << name;
      EXPECT_LE(r.y_max(), y1 + 0.5f) << name;
    }
    // The scenery still fills the screen, and the pause sheet covers it whole.
    engine::Camera::main()->background = kBare;
    EXPECT_EQ(bare_at_the_sides(s.draw(2)), 0);
    s.tap(s.get("PauseButton"));
    engine::Rect sheet = engine::screen_rect(s.get("PausePlane"));
    EXPECT_LE(sheet.x_min(), 0.5f);
    EXPECT_GE(sheet.x_max(), float(c.size.width) - 0.5f);
  }
}

}  // namespace
