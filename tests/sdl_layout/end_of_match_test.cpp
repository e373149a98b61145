// The end of a match as it is seen: from the moment the clock runs out until the result panel is
// up, every frame is dimmed (no flash of the bare pitch between the time-up picture and the
// panel), and the panel springs in rather than cutting in. Drawn in the real backend.
#include <gtest/gtest.h>

#include <string>

#include "art/catalog.h"
#include "engine/ui.h"
#include "match/game_controller.h"
#include "match/match_options.h"
#include "sdl_layout/screen.h"

namespace {

double mean_luma(const engine::Image& img) {
  double sum = 0;
  for (const engine::Rgba& p : img.pixels) sum += 0.3 * p.r + 0.59 * p.g + 0.11 * p.b;
  return sum / double(img.pixels.size());
}

// Whether a dark sheet covers the whole frame with at least `alpha` of its own darkness.
bool sheet_over_everything(Screen& s, float alpha) {
  const engine::TexturePtr dim = art::picture(art::Pic::Dim);
  for (const engine::Graphic* g : engine::ui_draw_order(s.scene())) {
    auto* img = dynamic_cast<const engine::UIImage*>(g);
    if (!img || img->sprite != dim || img->color.a < alpha) continue;
    engine::Rect r = engine::screen_rect(img->object());
    if (r.x_min() <= 0 && r.y_min() <= 0 && r.x_max() >= float(s.size.width) &&
        r.y_max() >= float(s.size.height))
      return true;
  }
  return false;
}

TEST(EndOfMatch, EveryFrameFromTimeUpUntilThePanelIsDimmedAndThePanelSpringsIn) {
  for (const ScreenSize& size : {ScreenSize{2340, 1080}, ScreenSize{1024, 768}}) {
    // A one-minute match that the human side sits out, the score limit out of the bot's reach.
    Screen s(size, {{"Tutorial", 1}, {keys::TimeMinutes, 0}, {keys::ScoreLimit, 3}});
    s.start_match();
    engine::Object& time_up = s.get("TimeUp");
    engine::Object& end_panel = s.get("EndOfMatchPanel");
    int guard = 0;
    while (!time_up.active_self()) {
      s.frames(1);
      ASSERT_LT(++guard, 75 * 60) << "the clock never ran out";
    }
    const double bare = [&] {
      // The pitch as it was a moment before, for comparison: the frame before time-up is gone,
      // so take the undimmed look from the picture with the sheets put aside.
      std::vector<std::pair<engine::Graphic*, float>> kept;
      const engine::TexturePtr dim = art::picture(art::Pic::Dim);
      for (engine::Graphic* g : engine::ui_draw_order(s.scene()))
        if (auto* img = dynamic_cast<engine::UIImage*>(g); img && img->sprite == dim) {
          kept.push_back({g, g->color.a});
          g->color.a = 0;
        }
      double l = mean_luma(s.draw());
      for (auto& [g, a] : kept) g->color.a = a;
      return l;
    }();

    int frames = 0;
    while (!end_panel.active_self()) {
      const std::string at = size.name() + " frame " + std::to_string(frames) + " after time-up";
      EXPECT_TRUE(sheet_over_everything(s, 0.4f)) << at;
      EXPECT_LT(mean_luma(s.draw()), bare * 0.8) << at << ": the pitch shows undimmed";
      s.frames(1);
      ASSERT_LT(++frames, 10 * 60) << "no panel";
    }
    // Time-up holds for about three seconds before the panel.
    EXPECT_GT(frames, 120) << size.name();

    // The panel grows in past its size and settles at it.
    GameController& gc = *s.scene().find_component<GameController>();
    engine::Object& panel = gc.playerScore > gc.EnemyScore ? s.get("WinPanel") : s.get("LosePanel");
    ASSERT_TRUE(panel.active_self());
    float first = panel.transform().local_scale().x, top = first;
    for (int i = 0; i < 60; ++i) {
      EXPECT_TRUE(sheet_over_everything(s, 0.9f)) << size.name() << " panel frame " << i;
      s.frames(1);
      top = std::max(top, panel.transform().local_scale().x);
    }
    EXPECT_LT(first, 0.8f) << size.name() << ": the panel cuts in at full size";
    EXPECT_GT(top, 1.02f) << size.name() << ": no overshoot";
    EXPECT_NEAR(panel.transform().local_scale().x, 1, 1e-4f) << size.name();
    s.shot(gc.playerScore > gc.EnemyScore ? "end_win" : "end_lose");
  }
}

}  // namespace
