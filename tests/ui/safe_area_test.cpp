// Safe areas: what a platform is told is read back sane, a canvas within the safe area covers
// exactly it (scaled to fit it) and follows a change at the next tick, and one without covers
// the whole frame.
#include <cmath>
#include <limits>

#include "ui_fixture.h"

using namespace engine;

TEST(SafeArea, ThePlatformReadsBackSaneInsets) {
  struct Case {
    const char* what;
    SafeArea given, read;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"as given", {47, 0, 47, 21}, {47, 0, 47, 21}},
      {"negative and unreadable sides read as none", {-5, nan, 10, -1}, {0, 0, 10, 0}},
      {"no side takes more than a third of the frame", {2000, 900, 0, 0}, {640, 240, 0, 0}},
  };
  for (const Case& c : cases) {
    NullPlatform p({1920, 720});
    p.set_safe_area(c.given);
    EXPECT_EQ(p.safe_area(), c.read) << c.what;
  }
}

TEST(SafeArea, ACanvasWithinItCoversItAndFollowsAChange) {
  UiRig rig({2340, 1080});
  Object* safe_canvas = nullptr;
  Object *inside = nullptr, *whole = nullptr;
  rig.load([&](Scene& s) {
    Object& a = make_canvas(s);
    auto* c = a.get_component<Canvas>();
    c->expand = true;
    c->within_safe_area = true;
    safe_canvas = &a;
    // A rectangle in the lower-right corner, and a sheet over the whole of a second canvas.
    inside = &make_rect(s, a, "Corner", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {100, 100});
    Object& b = make_canvas(s);
    b.get_component<Canvas>()->expand = true;
    whole = &make_rect(s, b, "Sheet", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  });
  rig.frames(1);
  EXPECT_TRUE(near(screen_rect(*inside).center(), {2340 - 50, 50}));
  rig.platform.set_safe_area({47, 0, 60, 21});
  rig.frames(1);
  // The corner sits at the safe area's corner, scaled to fit the safe height of 1059.
  const float scale = 1059.0f / 1080;
  Rect r = screen_rect(*inside);
  EXPECT_NEAR(r.x_max(), 2340 - 60, 0.01f);
  EXPECT_NEAR(r.y_min(), 21, 0.01f);
  EXPECT_NEAR(r.width, 100 * scale, 0.01f);
  EXPECT_NEAR(safe_canvas->get_component<Canvas>()->scale_factor(), scale, 1e-5);
  Rect root = screen_rect(*safe_canvas);
  EXPECT_NEAR(root.x_min(), 47, 0.01f);
  EXPECT_NEAR(root.x_max(), 2340 - 60, 0.01f);
  EXPECT_NEAR(root.y_max(), 1080, 0.01f);
  // The other canvas still covers the whole frame.
  Rect sheet = screen_rect(*whole);
  EXPECT_NEAR(sheet.x_min(), 0, 0.01f);
  EXPECT_NEAR(sheet.x_max(), 2340, 0.01f);
  EXPECT_NEAR(sheet.y_min(), 0, 0.01f);
  EXPECT_NEAR(sheet.y_max(), 1080, 0.01f);
}
