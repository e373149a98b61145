// Every control a finger presses is at least 48 dp across on a phone of 400 pixels to the inch
// with 2340 x 1080 pixels (48 dp = 48 x 400 / 160 = 120 pixels), whatever panel it is on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui.h"
#include "sdl_layout/screen.h"

namespace {

constexpr float kPhonePpi = 400;
constexpr float kMinDp = 48;
constexpr float kMinPixels = kMinDp * kPhonePpi / 160;

void expect_targets(Screen& s, const std::vector<std::string>& also, const char* scene) {
  int checked = 0;
  auto check = [&](const engine::Object& o) {
    engine::Rect r = engine::screen_rect(o);
    ++checked;
    EXPECT_GE(std::min(r.width, r.height), kMinPixels - 0.5f)
        << scene << ": " << o.name() << " is " << r.width << " x " << r.height << " px, "
        << std::min(r.width, r.height) * 160 / kPhonePpi << " dp";
  };
  s.scene().for_each_component<engine::UIButton>(
      [&](const engine::UIButton& b) { check(b.object()); });
  for (const std::string& name : also) check(s.get(name));
  EXPECT_GT(checked, 3) << scene;
}

TEST(TouchTargets, EveryControlIsAtLeast48DpOnA400PpiPhone) {
  const ScreenSize phone{2340, 1080};
  {
    Screen s(phone);
    s.load(scenes::kMenu);
    s.frames(100);  // the panels have sprung in, Play too (it shows after the first second)
    expect_targets(s, {}, "menu");
  }
  {
    Screen s(phone, {{"Tutorial", 1}});
    s.load(scenes::kGame);
    s.frames(60);
    expect_targets(s, {"Jump", "Combo", "HeadKick", "AirShoot", "Shoot"}, "match");
  }
}

}  // namespace
