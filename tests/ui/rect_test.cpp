// UI rectangles on a canvas: scaling with the frame, anchors, pivots, nesting and local scale,
// and the hit test's edges (minimum edges inside, maximum edges outside).
#include "ui_fixture.h"

using namespace engine;

namespace {

struct Probe {
  Vec2 point;
  bool inside;
};

void expect_hits(const Object& o, std::initializer_list<Probe> probes) {
  for (const Probe& p : probes)
    EXPECT_EQ(rect_contains_screen_point(o, p.point), p.inside)
        << o.name() << " at (" << p.point.x << ", " << p.point.y << ")";
}

testing::AssertionResult same_rect(Rect a, Rect b, float tol = 1e-3f) {
  if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol &&
      std::fabs(a.width - b.width) <= tol && std::fabs(a.height - b.height) <= tol)
    return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "(" << a.x << ", " << a.y << ", " << a.width << " x " << a.height << ") vs (" << b.x
         << ", " << b.y << ", " << b.width << " x " << b.height << ")";
}

}  // namespace

TEST(CanvasScaling, ReferenceResolutionIsMatchedOnHeightWidthOrBetween) {
  struct Case {
    Vec2 frame;
    float match;
    float scale;
  } cases[] = {
      {{1920, 1080}, 1, 1},
      {{1280, 720}, 1, 720 / 1080.0f},
      {{2340, 1080}, 1, 1},
      {{2340, 1080}, 0, 2340 / 1920.0f},
      {{2340, 1080}, 0.5f, std::sqrt(2340 / 1920.0f)},  // halfway, on a log scale
      {{720, 1280}, 1, 1280 / 1080.0f},
      {{720, 1280}, 0, 720 / 1920.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frame.x << "x" << c.frame.y << " match " << c.match);
    UiRig rig(c.frame);
    Object *canvas = nullptr, *full = nullptr, *corner = nullptr;
    rig.load([&](Scene& s) {
      canvas = &make_canvas(s, {1920, 1080}, c.match);
      full = &make_rect(s, *canvas, "Full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
      corner = &make_rect(s, *canvas, "Corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50});
    });
    rig.frames(1);
    EXPECT_NEAR(canvas->get_component<Canvas>()->scale_factor(), c.scale, 1e-5f);
    // The canvas covers the frame whatever its shape; its own units are pixels / scale.
    EXPECT_TRUE(same_rect(screen_rect(*canvas), {0, 0, c.frame.x, c.frame.y}, 1e-2f));
    EXPECT_TRUE(near(canvas->transform().rect_size(), c.frame / c.scale, 1e-2f));
    EXPECT_TRUE(same_rect(screen_rect(*full), {0, 0, c.frame.x, c.frame.y}, 1e-2f));
    // Anchored to the top-right corner it stays there, its size scaled with the canvas.
    EXPECT_TRUE(same_rect(
        screen_rect(*corner),
        {c.frame.x - 100 * c.scale, c.frame.y - 50 * c.scale, 100 * c.scale, 50 * c.scale}, 1e-2f));
  }
}

TEST(CanvasScaling, FollowsTheFrameWhenItIsResized) {
  UiRig rig({1920, 1080});
  Object* corner = nullptr;
  rig.load([&](Scene& s) {
    corner = &make_rect(s, make_canvas(s), "Corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 100});
  });
  rig.frames(1);
  EXPECT_TRUE(same_rect(screen_rect(*corner), {1810, 10, 100, 100}));
  rig.platform.set_frame_size({960, 540});
  rig.frames(1);
  EXPECT_TRUE(same_rect(screen_rect(*corner), {905, 5, 50, 50}));
}

TEST(RectHitTest, MinimumEdgesAreInsideAndMaximumEdgesOutside) {
  // Frames of the reference size and of half of it, where every coordinate is exact.
  for (float k : {1.0f, 0.5f}) {
    SCOPED_TRACE(testing::Message() << "scale " << k);
    UiRig rig({1920 * k, 1080 * k});
    Object* box = nullptr;
    rig.load([&](Scene& s) {
      box = &make_rect(s, make_canvas(s), "Box", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {200, 100});
    });
    rig.frames(1);
    EXPECT_TRUE(same_rect(screen_rect(*box), {100 * k, 50 * k, 200 * k, 100 * k}));
    float e = 0.01f;
    expect_hits(*box, {{{100 * k, 50 * k}, true},
                       {{300 * k - e, 150 * k - e}, true},
                       {{300 * k, 100 * k}, false},
                       {{200 * k, 150 * k}, false},
                       {{100 * k - e, 100 * k}, false},
                       {{200 * k, 50 * k - e}, false},
                       {{300 * k, 150 * k}, false}});
    // The rectangle in its own coordinates runs from its pivot.
    EXPECT_TRUE(near(screen_to_rect_local(*box, {150 * k, 75 * k}), {50, 25}));
  }
}

TEST(RectHitTest, NestedAnchoredScaledAndTurnedRectangles) {
  UiRig rig({1920, 1080});
  Object *panel = nullptr, *inset = nullptr, *turned = nullptr;
  rig.load([&](Scene& s) {
    Object& canvas = make_canvas(s);
    // 400 x 200 at the top-right corner, 40 in from both edges, shown at half size.
    panel = &make_rect(s, canvas, "Panel", {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {400, 200});
    panel->transform().set_local_scale({0.5f, 0.5f, 1});
    // Stretched over the panel, 20 in from its sides and 10 from its top and bottom.
    inset = &make_rect(s, *panel, "Inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20});
    // A 100 x 20 bar turned a quarter turn about its centre, at the panel's centre.
    turned = &make_rect(s, *panel, "Turned", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                        {100, 20});
    turned->transform().set_local_euler_angles({0, 0, 90});
  });
  rig.frames(1);
  EXPECT_TRUE(same_rect(screen_rect(*panel), {1680, 940, 200, 100}));
  EXPECT_TRUE(same_rect(screen_rect(*inset), {1690, 945, 180, 90}));
  expect_hits(*inset, {{{1690, 945}, true},
                       {{1869.99f, 1034.99f}, true},
                       {{1870, 990}, false},
                       {{1780, 1035}, false},
                       {{1689.9f, 990}, false},
                       {{1685, 942}, false}});
  // Turned upright: 10 wide and 50 high on the frame, centred on the panel.
  EXPECT_TRUE(same_rect(screen_rect(*turned), {1775, 965, 10, 50}, 1e-2f));
  expect_hits(*turned, {{{1780, 1010}, true}, {{1780, 1016}, false}, {{1800, 990}, false}});
}

TEST(RectHitTest, ARectangleScaledToNothingIsNeverHit) {
  UiRig rig;
  Object *under = nullptr, *popup = nullptr;
  rig.load([&](Scene& s) {
    Object& canvas = make_canvas(s);
    under = &make_rect(s, canvas, "Under", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    popup = &make_rect(s, canvas, "Popup", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                       {600, 400});
    popup->transform().set_local_scale({0, 0, 1});  // waiting to pop in
  });
  rig.frames(1);
  expect_hits(*popup, {{{960, 540}, false}, {{700, 400}, false}, {{0, 0}, false}});
  auto order = ui_draw_order(rig.eng.scene());
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(&order[1]->object(), popup);  // drawn on top, but covering nothing
}

TEST(UiDrawOrder, CanvasesBySortOrderEachTreeDepthFirst) {
  UiRig rig;
  rig.load([&](Scene& s) {
    Object& top = make_canvas(s);
    top.get_component<Canvas>()->sort_order = 5;
    make_rect(s, top, "T1", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Object& back = make_canvas(s);
    Object& b1 = make_rect(s, back, "B1", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    make_rect(s, b1, "B1a", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Object& hidden = make_rect(s, back, "Hidden", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    hidden.set_active(false);
    Object& off = make_rect(s, back, "Off", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    off.get_component<UIImage>()->set_enabled(false);
    make_rect(s, back, "B2", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  });
  std::vector<std::string> names;
  for (Graphic* g : ui_draw_order(rig.eng.scene())) names.push_back(g->object().name());
  EXPECT_EQ(names, (std::vector<std::string>{"B1", "B1a", "B2", "T1"}));
}
