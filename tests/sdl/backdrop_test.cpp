// The backdrop layer: what the planner keeps in it and when it composes it again, the boxes it
// works with, what is left out under opaque faces, and the frames drawn from the layer being
// exactly those drawn afresh, for a scene made to move in every way the layer must follow and
// for the Game scene and the menu themselves; and the browser's copy of only the parts of each
// frame that changed.
#include <cmath>
#include <functional>
#include <vector>

#include "engine/draw/backdrop.h"
#include "engine/draw/sdl_frame.h"
#include "scenes/scenes.h"
#include "sdl_fixture.h"

using namespace engine;

namespace {

using Use = BackdropPlanner::Use;
constexpr int kSettle = BackdropPlanner::kSettleFrames;

// Whether the pixel is in any of the boxes, and in how many.
int cover(const std::vector<PixelRect>& boxes, int x, int y) {
  int n = 0;
  for (const PixelRect& r : boxes) n += x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
  return n;
}

}  // namespace

TEST(Backdrop, BoxesSubtractIntoDisjointPiecesAndMerge) {
  struct Case {
    PixelRect r;
    std::vector<PixelRect> cut;
  } cases[] = {
      {{0, 0, 20, 20}, {}},
      {{0, 0, 20, 20}, {{5, 5, 10, 10}}},
      {{0, 0, 20, 20}, {{-5, -5, 25, 8}, {15, 0, 30, 30}}},
      {{0, 0, 20, 20}, {{0, 0, 20, 20}}},
      {{2, 3, 18, 19}, {{4, 4, 9, 9}, {6, 6, 12, 12}, {30, 30, 40, 40}, {0, 15, 25, 16}}},
  };
  for (const Case& c : cases) {
    std::vector<PixelRect> out;
    subtract_boxes(c.r, c.cut, out);
    for (int y = -6; y < 32; ++y)
      for (int x = -6; x < 32; ++x) {
        bool want = x >= c.r.x0 && x < c.r.x1 && y >= c.r.y0 && y < c.r.y1 && !cover(c.cut, x, y);
        ASSERT_EQ(cover(out, x, y), want ? 1 : 0) << x << "," << y;
      }
  }
  // A box inside another, and two halves of one, merge; a tall post and a wide strip that
  // cross do not (the box around them would take in far more than the two).
  std::vector<PixelRect> boxes{{0, 0, 10, 10}, {2, 2, 5, 5}, {20, 0, 30, 10}, {30, 0, 40, 10}};
  merge_boxes(boxes);
  EXPECT_EQ(boxes, (std::vector<PixelRect>{{0, 0, 10, 10}, {20, 0, 40, 10}}));
  std::vector<PixelRect> cross{{0, 0, 100, 10}, {0, 0, 5, 80}};
  merge_boxes(cross);
  EXPECT_EQ(cross.size(), 2u);
}

TEST(Backdrop, PlannerLayersWhatSettlesAndComposesAgainOnlyWhatMoved) {
  // A sky over the whole frame, a ball moving right across it, a net in front of the ball's
  // path. The ball changes every frame until frame 40, then rests.
  BackdropPlanner planner;
  const PixelRect frame{0, 0, 100, 80};
  auto ball_box = [](int k) {
    int x = 10 + 2 * std::min(k, 40);
    return PixelRect{x, 30, x + 10, 40};
  };
  const PixelRect net{40, 20, 60, 60};
  PixelRect last_ball;
  for (int k = 0; k < 40 + kSettle + 3; ++k) {
    SCOPED_TRACE(testing::Message() << "frame " << k);
    std::vector<BackdropPlanner::Thing> things{
        {1, 10, frame}, {2, uint64_t(100 + std::min(k, 40)), ball_box(k)}, {3, 30, net}};
    const BackdropPlanner::Plan& p = planner.plan(things, 0xff000000u, 100, 80, true);
    bool settled = k >= kSettle;
    if (k == 0 || k == kSettle) {
      // The first frame, and the one where the sky comes in: everything is composed.
      EXPECT_TRUE(p.rebuild);
      EXPECT_EQ(p.restore, std::vector<PixelRect>{frame});
    }
    EXPECT_EQ(p.use[0], settled ? Use::Layered : Use::Fresh);
    EXPECT_EQ(p.use[1], k >= 40 + kSettle ? Use::Layered : Use::Fresh);
    bool behind = ball_box(k).overlaps(net) && k < 40 + kSettle;
    EXPECT_EQ(p.use[2], !settled ? Use::Fresh : behind ? Use::Split : Use::Layered);
    if (settled && k > kSettle && k < 40) {
      EXPECT_FALSE(p.rebuild);
      // Restored: where the ball was, and where the net's cut-out moved.
      for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x) {
          bool was = x >= last_ball.x0 && x < last_ball.x1 && y >= last_ball.y0 && y < last_ball.y1;
          if (was) {
            ASSERT_GE(cover(p.restore, x, y), 1) << x << "," << y;
          }
        }
      int64_t restored = 0;
      for (const PixelRect& r : p.restore) restored += r.area();
      EXPECT_LT(restored, 400);
    }
    if (p.use[2] == Use::Split) {
      // The net is in the layer but for its part over the ball, which is drawn anew.
      const BackdropPlanner::Plan::Parts& parts = p.parts[2];
      std::vector<PixelRect> fresh(p.rects.begin() + parts.first_fresh,
                                   p.rects.begin() + parts.first_fresh + parts.fresh_count);
      std::vector<PixelRect> kept(p.rects.begin() + parts.first_layered,
                                  p.rects.begin() + parts.first_layered + parts.layered_count);
      PixelRect over = ball_box(k).intersect(net);
      for (int y = net.y0; y < net.y1; ++y)
        for (int x = net.x0; x < net.x1; ++x) {
          bool in = x >= over.x0 && x < over.x1 && y >= over.y0 && y < over.y1;
          ASSERT_EQ(cover(fresh, x, y), in ? 1 : 0);
          ASSERT_EQ(cover(kept, x, y), in ? 0 : 1);
        }
      // Composed again: only around the ball.
      for (const PixelRect& r : p.layer_parts) EXPECT_LE(r.area(), 200);
    }
    last_ball = ball_box(k);
  }
  // Nothing moves any more: nothing to compose or restore.
  std::vector<BackdropPlanner::Thing> still{{1, 10, frame}, {2, 140, ball_box(40)}, {3, 30, net}};
  const BackdropPlanner::Plan& p = planner.plan(still, 0xff000000u, 100, 80, true);
  EXPECT_TRUE(p.layer_parts.empty());
  EXPECT_TRUE(p.restore.empty());
  // A frame that no longer holds what was drawn is restored whole; a change of order among
  // things in the layer composes it anew.
  EXPECT_EQ(planner.plan(still, 0xff000000u, 100, 80, false).restore,
            std::vector<PixelRect>{frame});
  std::vector<BackdropPlanner::Thing> swapped{still[0], still[2], still[1]};
  EXPECT_TRUE(planner.plan(swapped, 0xff000000u, 100, 80, true).rebuild);
}

TEST(Backdrop, WhatIsDrawnAnewIsLeftOutWhereSomethingAboveCoversIt) {
  // A sky, a sunburst turning over it (changing every frame), a panel whose face is opaque, a
  // label on the panel. The sunburst is drawn only around the panel's face, whatever the
  // panel is doing itself; a cover below the sunburst, a small one and one that hides it whole
  // are told apart.
  const PixelRect frame{0, 0, 200, 100};
  const PixelRect burst{20, 0, 180, 100};
  const PixelRect panel{60, 20, 140, 90}, face{64, 24, 136, 86};
  struct Case {
    const char* what;
    PixelRect panel, panel_cover;
    bool panel_moves;
    std::vector<PixelRect> burst_drawn;  // empty: drawn whole
  } cases[] = {
      {"a panel at rest", panel, face, false,
       {{20, 0, 180, 24}, {20, 86, 180, 100}, {20, 24, 64, 86}, {136, 24, 180, 86}}},
      {"a panel moving", panel, face, true,
       {{20, 0, 180, 24}, {20, 86, 180, 100}, {20, 24, 64, 86}, {136, 24, 180, 86}}},
      {"a cover too small to count", panel, {70, 30, 80, 40}, false, {}},
      {"a cover past its own box", panel, {0, 0, 200, 100}, false,
       {{20, 0, 180, 20}, {20, 90, 180, 100}, {20, 20, 60, 90}, {140, 20, 180, 90}}},
      {"a panel over it all", frame, frame, false, {{0, 0, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BackdropPlanner planner;
    for (int k = 0; k < kSettle + 3; ++k) {
      std::vector<BackdropPlanner::Thing> things{
          {1, 10, frame, true, frame},
          {2, uint64_t(100 + k), burst},
          {3, uint64_t(c.panel_moves ? 200 + k : 200), c.panel, true, c.panel_cover},
          {4, 300, {70, 40, 130, 60}}};
      const BackdropPlanner::Plan& p = planner.plan(things, 0xff000000u, 200, 100, true);
      ASSERT_EQ(p.use[1], Use::Fresh);
      const BackdropPlanner::Plan::Parts& parts = p.parts[1];
      std::vector<PixelRect> drawn(p.rects.begin() + parts.first_fresh,
                                   p.rects.begin() + parts.first_fresh + parts.fresh_count);
      bool whole = c.burst_drawn.empty();
      EXPECT_EQ(parts.clipped, !whole);
      // The sky below it never clips it, and the pixels it is drawn in are those asked for.
      std::vector<PixelRect> want = whole ? std::vector<PixelRect>{burst} : c.burst_drawn;
      std::vector<PixelRect> got = whole ? std::vector<PixelRect>{burst} : drawn;
      for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
          ASSERT_EQ(cover(got, x, y), cover(want, x, y) ? 1 : 0) << x << "," << y;
      if (k > kSettle && !c.panel_moves && !whole && c.burst_drawn[0].area() > 0) {
        // The panel's face and the label on it stay in the layer: nothing there is restored.
        EXPECT_NE(p.use[2], Use::Fresh);
        EXPECT_EQ(p.use[3], Use::Layered);
        for (const PixelRect& r : p.restore) EXPECT_FALSE(r.overlaps(face)) << r.x0 << "," << r.y0;
      }
    }
  }
}

namespace {

// Runs a function every frame (after the frame's updates), to move things about.
class Animate : public ComponentOf<Animate> {
 public:
  std::function<void(int)> step;
  void late_update() override {
    if (step) step(frame_++);
  }

 private:
  int frame_ = 0;
};

TexturePtr gradient(int w, int h, uint8_t alpha_base) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.at(x, y) = {uint8_t(x * 255 / w), uint8_t(y * 255 / h), uint8_t((x + y) * 3),
                      uint8_t(std::min(255, alpha_base + (x * 13 + y * 7) % 90))};
  return Texture::from_image("gradient", img);
}

// A second headless frame, drawn afresh every time, to compare against.
std::unique_ptr<SdlPlatform> fresh_platform(Vec2 size) {
  SdlOptions o;
  o.headless = true;
  o.width = int(size.x);
  o.height = int(size.y);
  std::string error;
  auto p = SdlPlatform::create(o, &error);
  EXPECT_NE(p, nullptr) << error;
  if (p) p->drawer().set_backdrop(false);
  return p;
}

// A tap on the tutorial card's dismiss button, so that the match goes on to its kick-off.
bool tap_tutorial_away(Engine& eng) {
  Object* dismiss = eng.scene().find("TutorialDismiss");
  if (!dismiss) return false;
  Vec2 c = screen_rect(*dismiss).center();
  eng.input().push_pointer(PointerPhase::Down, 1, c);
  eng.input().push_pointer(PointerPhase::Up, 1, c);
  return true;
}

}  // namespace

TEST(Backdrop, FramesFromTheLayerEqualFramesDrawnAfresh) {
  SdlRig rig;
  auto fresh = fresh_platform({320, 180});
  ASSERT_TRUE(fresh);
  rig.load([&](Scene& s) {
    add_camera(s, Color::rgb(0x4070a0));
    add_quad(s, gradient(64, 32, 255), {0, 0, 20}, {18, 10});  // opaque backdrop
    // A strip that drifts across the top, behind a post.
    Renderer& strip = add_quad(s, gradient(40, 10, 20), {0, 4, 19}, {18, 2});
    strip.shared_material->main_texture->wrap = WrapMode::Repeat;
    strip.material().texture_scale = {2, 1};
    add_quad(s, solid({250, 250, 250, 255}, 4, 32), {7, 0, 5}, {0.5f, 9});
    // A ball that rolls and turns, with a trail, behind a see-through net that stays put.
    Renderer& ball = add_quad(s, quadrants(32), {-6, -2, 0}, {1.2f, 1.2f});
    auto& trail = ball.object().add_component<TrailRenderer>();
    trail.start_width = 0.6f;
    add_quad(s, gradient(16, 32, 60), {2, -1.5f, -0.5f}, {2.5f, 4});
    Object& sparks = s.create("Sparks");
    sparks.transform().set_position({-3, 2, -1});
    auto& fx = sparks.add_component<ParticleEffect>();
    fx.material = make_material("spark", solid({255, 200, 40, 255}));
    fx.material->blend = BlendMode::Additive;
    // The UI: a panel, a label changing now and then, a gauge refilling clockwise.
    Object& c = s.create_ui("Canvas", nullptr);
    c.add_component<Canvas>().reference_resolution = {640, 360};
    Object& panel = s.create_ui("Panel", &c);
    panel.transform().set_size_delta({300, 80});
    panel.transform().set_anchored_position({0, 120});
    panel.add_component<UIImage>().color = {0, 0, 0, 0.4f};
    auto& label = s.create_ui("Label", &panel).add_component<UIText>();
    label.object().transform().set_size_delta({300, 80});
    label.text = "0";
    label.font_size = 50;
    Object& gauge = s.create_ui("Gauge", &c);
    gauge.transform().set_size_delta({120, 120});
    gauge.transform().set_anchored_position({220, -100});
    auto& veil = gauge.add_component<UIImage>();
    veil.sprite = solid({0, 0, 0, 140}, 16, 16);
    veil.filled = true;
    veil.fill_method = FillMethod::Radial360;

    Object& driver = s.create("Driver");
    driver.add_component<Animate>().step = [&strip, &ball, &label, &veil](int k) {
      strip.material().texture_offset = {k * 0.013f, 0};
      // Rolls right for a while, rests, rolls on.
      float x = k < 50 ? -6 + k * 0.2f : k < 80 ? 4 : 4 + (k - 80) * 0.2f;
      ball.transform().set_position({x, -2 + std::fabs(std::sin(k * 0.1f)), 0});
      ball.transform().set_euler_angles({0, 0, k < 50 || k >= 80 ? k * 9.0f : 0});
      label.text = std::to_string(k / 10);
      veil.fill_amount = k < 60 ? 1 - k / 60.0f : 0;
    };
  });
  int layered_frames = 0, partial_frames = 0;
  const int64_t whole = 320 * 180;
  for (int k = 0; k < 110; ++k) {
    rig.eng->set_drawing(false);
    rig.frames(1);
    Image a = rig.draw();
    fresh->present(rig.eng->scene());
    Image b = fresh->last_frame();
    ASSERT_EQ(a.pixels, b.pixels) << "frame " << k;
    const SdlDrawer::Stats& st = rig.drawer().stats();
    layered_frames += st.layered > 0;
    partial_frames += st.restored_pixels < whole / 2 && !st.layer_rebuilt;
  }
  // The layer was really used, mostly restored in small parts.
  EXPECT_GT(layered_frames, 90);
  EXPECT_GT(partial_frames, 80);
}

TEST(Backdrop, TheGameSceneFromTheLayerEqualsItDrawnAfreshAndThroughSdl) {
  // The real scene, from the tutorial card through the kick-off into play; a smaller frame
  // keeps the test quick.
  SdlRig rig({640, 360});
  auto fresh = fresh_platform({640, 360});
  auto sdl = fresh_platform({640, 360});
  ASSERT_TRUE(fresh && sdl);
  sdl->drawer().set_own_drawing(false);
  scenes::register_all(*rig.eng);
  rig.eng->load_scene(scenes::kGame);
  rig.eng->set_drawing(false);
  int partial = 0;
  for (int k = 0; k < 420; ++k) {
    if (k == 20) {
      ASSERT_TRUE(tap_tutorial_away(*rig.eng));
    }
    rig.frames(1);
    Image a = rig.draw();
    fresh->present(rig.eng->scene());
    ASSERT_EQ(a.pixels, fresh->last_frame().pixels) << "frame " << k;
    partial += rig.drawer().stats().restored_pixels < 640 * 360 / 2;
    if (k % 60 == 59) {
      // The same picture as SDL's own copies draw: blending rounds a little differently, and
      // at the edges of turned or growing pictures a pixel may go the other way, no more (a
      // picture out of place by a pixel or two, or mirrored, shows in thousands of pixels).
      // Drawn on a few frames running, as its copies need.
      for (int i = 0; i < SdlTextureCache::kSteadyFrames; ++i) sdl->present(rig.eng->scene());
      Image c = sdl->last_frame();
      int64_t sum = 0;
      int far = 0;
      for (size_t i = 0; i < a.pixels.size(); ++i) {
        int d = difference(a.pixels[i], c.pixels[i]);
        sum += d;
        far += d > 48;
      }
      EXPECT_LT(double(sum) / double(a.pixels.size()), 2.0) << "frame " << k;
      EXPECT_LT(far, int(a.pixels.size() / 100)) << "frame " << k;
    }
  }
  EXPECT_GT(partial, 300);
}

TEST(Backdrop, TheMenuFromTheLayerEqualsItDrawnAfreshAndKeepsThePanelsFace) {
  // The menu at a phone's shape: its rays turn behind the start panel and the pitch, the
  // clouds drift, the logo and the start button beat. The rays are drawn only around the
  // panel's and the pitch's opaque faces, which stay in the layer: a good part of the frame is
  // never restored nor drawn again (it all was, before), and the pixels are those of drawing
  // everything afresh.
  const Vec2 size{1170, 540};
  SdlRig rig(size);
  auto fresh = fresh_platform(size);
  ASSERT_TRUE(fresh);
  scenes::register_all(*rig.eng);
  rig.eng->load_scene(scenes::kMenu);
  rig.eng->set_drawing(false);
  // From the frame on which both have made their copies of the large pictures (until then
  // the frame drawn afresh shows them scaled as they are, the layer from their copies).
  const int from = SdlTextureCache::kSteadyFramesLarge + 10, frames = 150;
  const int64_t whole = int64_t(size.x) * int64_t(size.y);
  int small = 0;
  for (int k = 0; k < from + frames; ++k) {
    rig.frames(1);
    Image a = rig.draw();
    fresh->present(rig.eng->scene());
    if (k < from) continue;
    ASSERT_EQ(a.pixels, fresh->last_frame().pixels) << "frame " << k;
    small += rig.drawer().stats().restored_pixels < whole * 8 / 10;
  }
  EXPECT_GT(small, frames - 20);
}

TEST(Backdrop, TheBrowsersCopyOfOnlyWhatChangedKeepsUpWithTheWholeFrame) {
  // The browser's frame in memory: after each frame only the boxes the drawer says changed are
  // copied over the copy of the frame before (and put on the canvas). That copy must be the
  // whole frame every time, from the tutorial card through the kick-off into play.
  SdlRig rig({640, 360});
  std::string error;
  auto frame = SdlFrame::create(640, 360, &error);
  ASSERT_TRUE(frame) << error;
  scenes::register_all(*rig.eng);
  rig.eng->load_scene(scenes::kGame);
  rig.eng->set_drawing(false);
  const size_t n = 640 * 360;
  std::vector<uint32_t> kept(n), whole(n);
  int partial = 0;
  for (int k = 0; k < 420; ++k) {
    if (k == 20) {
      ASSERT_TRUE(tap_tutorial_away(*rig.eng));
    }
    rig.frames(1);
    frame->draw(rig.eng->scene());
    frame->copy_rgba(kept.data(), k > 0);
    frame->copy_rgba(whole.data());
    ASSERT_EQ(kept, whole) << "frame " << k;
    int64_t area = 0;
    for (const PixelRect& r : frame->changed()) area += r.area();
    partial += area < int64_t(n) / 2;
  }
  // Mostly a small part of the frame: else the browser would copy it all anyway.
  EXPECT_GT(partial, 300);
  // Bytes R, G, B, A, always opaque.
  uint32_t p = frame->pixels()[0], q = whole[0];
  EXPECT_EQ(q, 0xff000000u | (p & 0xff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16));
}
