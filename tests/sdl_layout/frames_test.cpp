// Labels that belong to a frame are drawn inside it at every aspect: the clock's figures in the
// HUD's tab beside the bar (not on the sky), the records within their rows. The text is
// measured as the real font draws it.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "art/ui.h"
#include "engine/fonts.h"
#include "engine/ui.h"
#include "sdl_layout/screen.h"

namespace {

using engine::Rect;
using engine::Vec2;

// Where the text of a label is drawn, in frame pixels (y up): its measured size placed in its
// box as the label aligns it, centred across.
Rect ink(Screen& s, engine::Object& o) {
  const engine::UIText& t = *o.get_component<engine::UIText>();
  const engine::SdlDrawer::TextBox* box = s.drawer().text_box(&t);
  EXPECT_NE(box, nullptr) << o.name() << " is not drawn";
  if (!box) return {};
  Rect r = engine::screen_rect(o);
  const float px = r.width / box->box_width;  // the box is measured in the label's own units
  const float w = box->width * px, h = box->height * px;
  float x = r.x_min();
  if (t.align == engine::TextAlign::Center) x = r.center().x - w / 2;
  if (t.align == engine::TextAlign::Right) x = r.x_max() - w;
  return {x, r.center().y - h / 2, w, h};
}
Rect ink(Screen& s, const char* name) { return ink(s, s.get(name)); }

// The band of a label of figures that its glyphs and their outline cover, in frame pixels: the
// line's box less the room above the figures and below the baseline.
Rect figures_ink(Screen& s, const char* name) {
  engine::Object& o = s.get(name);
  const Rect r = ink(s, o);
  const engine::SdlDrawer::TextBox* box = s.drawer().text_box(o.get_component<engine::UIText>());
  if (!box) return r;
  TTF_Init();
  TTF_Font* f = TTF_OpenFont(engine::font_path(engine::FontStyle::Display).c_str(), box->pixel_size);
  EXPECT_NE(f, nullptr);
  if (!f) return r;
  int minx, maxx, miny, maxy, adv;
  TTF_GlyphMetrics(f, '0', &minx, &maxx, &miny, &maxy, &adv);
  const float ascent = float(TTF_FontAscent(f));
  const float outline = std::max(0.0f, (r.height - float(TTF_FontHeight(f))) / 2);
  TTF_CloseFont(f);
  const float top = r.y_max() - (ascent - float(maxy));
  const float bottom = r.y_max() - (2 * outline + ascent - float(std::min(miny, 0)));
  return {r.x_min(), bottom, r.width, top - bottom};
}

// Whether a point of the frame is on the HUD bar's picture, drawn over `bar`: on its body, or on
// the tab that hangs from the body's middle (its sides slant inward to its bottom).
bool on_hud_bar(Rect bar, Vec2 p) {
  namespace hb = art::hud_bar;
  const float x = (p.x - bar.x_min()) / bar.width * hb::kWidth;
  const float y = (bar.y_max() - p.y) / bar.height * hb::kHeight;  // down from the top
  if (x < 0 || x > hb::kWidth || y < 0) return false;
  if (y <= hb::kBodyBottom) return true;
  if (y > hb::kTabBottom) return false;
  const float f = (y - hb::kBodyBottom) / (hb::kTabBottom - hb::kBodyBottom);
  const float half = hb::kTabTopHalf + (hb::kTabBottomHalf - hb::kTabTopHalf) * f;
  return std::abs(x - hb::kWidth / 2) <= half;
}

bool overlap(Rect a, Rect b) {
  return a.x_min() < b.x_max() && b.x_min() < a.x_max() && a.y_min() < b.y_max() &&
         b.y_min() < a.y_max();
}

TEST(Frames, TheClocksFiguresAreInTheHudsTabBesideTheBar) {
  for (const ScreenSize& size : kScreens) {
    Screen s(size, {{"Tutorial", 1}});
    s.start_match();
    s.frames(4 * 60);  // the HUD has slid in
    const Rect bar = engine::screen_rect(s.get("HudBackground"));
    const Rect timer = engine::screen_rect(s.get("Timer"));
    // The widest the figures get (a ten-minute match before its first second) and a usual one.
    for (const char* figures : {"10:00", "0:59"}) {
      s.get("ClockText").get_component<engine::UIText>()->text = figures;
      s.draw();
      const Rect r = figures_ink(s, "ClockText");
      const std::string where = size.name() + " \"" + figures + "\"";
      for (Vec2 corner : {Vec2{r.x_min(), r.y_min()}, Vec2{r.x_max(), r.y_min()},
                          Vec2{r.x_min(), r.y_max()}, Vec2{r.x_max(), r.y_max()}})
        EXPECT_TRUE(on_hud_bar(bar, corner))
            << where << ": a corner of the figures off the HUD, at " << corner.x << ", "
            << corner.y;
      EXPECT_FALSE(overlap(r, timer)) << where << " over the bar";
      EXPECT_GT(r.x_min(), timer.x_max()) << where << " right of the bar";
      EXPECT_NEAR(r.center().y, timer.center().y, timer.height / 2) << where << " level with it";
    }
  }
}

TEST(Frames, TheRecordsTableStaysWithinItsRows) {
  for (const ScreenSize& size : kScreens) {
    Screen s(size);
    s.load(scenes::kMenu);
    s.frames(61);  // past the first second, when taps count
    s.tap(s.get("RecordsButton"));
    s.frames(40);  // popped in
    s.draw();
    // Each caption and number inside its row, the longest caption too.
    for (int i = 0; i < 6; ++i) {
      engine::Object& band = s.get("RecordRow" + std::to_string(i));
      const Rect row = engine::screen_rect(band);
      for (const char* part : {"Caption", "Value"}) {
        const Rect r = ink(s, *band.find_child(part));
        EXPECT_GE(r.x_min(), row.x_min()) << size.name() << " " << band.name() << " " << part;
        EXPECT_LE(r.x_max(), row.x_max())
            << size.name() << " " << band.name() << " " << part << " past the row's end";
      }
    }
  }
}

}  // namespace
