// The cup's screens as a phone shows them, drawn in the real backend and font: the cup panel, the
// settings panel's padlocks, the how-to-play card's stage, the end panel's line and the trophy.
// Every label fits its box at its own size (none shrunk) with letters at least 2 mm tall, and
// every control is at least 48 dp, at the densities of the phones with these screens; the 4:3
// tablet shape has every label fit too.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/fonts.h"
#include "engine/ui.h"
#include "match/cup.h"
#include "match/game_controller.h"
#include "match/match_options.h"
#include "sdl_layout/lettering.h"
#include "sdl_layout/screen.h"

namespace {

struct Phone {
  ScreenSize size;
  float ppi;  // 0: not a phone (only the fit is checked)
};
const Phone kPhones[] = {{{1334, 750}, 326}, {{2340, 1080}, 400}, {{1024, 768}, 0}};

using sdl_layout::cap_share;

// The labels and controls under `root` (shown ones) as the last frame drew them.
void expect_readable(Screen& s, const Phone& p, engine::Object& root, const std::string& what,
                     bool with_labels = true) {
  s.draw();
  int labels = 0;
  std::vector<engine::Object*> stack{&root};
  while (!stack.empty()) {
    engine::Object* o = stack.back();
    stack.pop_back();
    if (!o->active_self()) continue;
    for (engine::Object* c : o->children()) stack.push_back(c);
    if (auto* b = o->get_component<engine::UIButton>(); b && p.ppi > 0) {
      engine::Rect r = engine::screen_rect(*o);
      EXPECT_GE(std::min(r.width, r.height), 48 * p.ppi / 160 - 0.5f)
          << what << ": " << o->name() << " is " << r.width << " x " << r.height << " px";
    }
    auto* t = o->get_component<engine::UIText>();
    if (!t || t->text.empty()) continue;
    const engine::SdlDrawer::TextBox* box = s.drawer().text_box(t);
    ASSERT_NE(box, nullptr) << what << ": " << t->text;
    ++labels;
    const std::string where = what + ": \"" + t->text + "\" in " + o->name();
    EXPECT_LE(box->width, box->box_width + 0.5f) << where;
    const float scale = engine::screen_rect(*o).height / o->transform().rect().height;
    EXPECT_GE(box->pixel_size, t->font_size * scale - 0.5f) << where << " shrank to fit";
    if (p.ppi > 0) {
      EXPECT_GE(float(box->pixel_size) * cap_share(), 2 * p.ppi / 25.4f - 0.5f)
          << where << " has letters " << float(box->pixel_size) * cap_share() / p.ppi * 25.4f
          << " mm tall";
    }
  }
  if (with_labels) { EXPECT_GT(labels, 0) << what; }
}

// Part way through, and the cup won.
const std::vector<std::pair<std::string, int>> kHalfWay = {
    {"Tutorial", 1}, {cup::kStageKey, 2}, {"UnlockAvatar2", 1}, {"UnlockArena2", 1}};
const std::vector<std::pair<std::string, int>> kLastStage = {
    {"Tutorial", 1},      {cup::kStageKey, 3},  {cup::kPlayingKey, 1}, {"UnlockAvatar2", 1},
    {"UnlockArena2", 1},  {"UnlockAvatar3", 1}, {keys::selectedAvatar, 1}};

}  // namespace

TEST(CupLayout, TheCupPanelAndTheSettingsPadlocksReadOnAPhone) {
  ASSERT_GT(cap_share(), 0.5f);
  for (const Phone& p : kPhones) {
    SCOPED_TRACE(p.size.name());
    for (const auto& stored : {std::vector<std::pair<std::string, int>>{}, kHalfWay}) {
      Screen s(p.size, stored);
      s.load(scenes::kMenu);
      s.frames(61);
      expect_readable(s, p, s.get("CupButton"), "start panel's CUP", false);
      s.tap(s.get("CupButton"));
      s.frames(40);  // sprung in
      expect_readable(s, p, s.get("CupPanel"), "cup panel");
      s.shot(stored.empty() ? "cup_panel_new" : "cup_panel_half");
      s.tap(s.get("CupBack"));
      s.tap(s.get("SettingsButton"));
      s.frames(40);
      int badges = 0;
      for (const char* pic : {"PortraitFrame", "ArenaPicture"})
        if (engine::Object* b = s.get(pic).find_child("LockedBadge")) {
          ++badges;
          expect_readable(s, p, *b, std::string(pic) + "'s padlock");
        }
      EXPECT_EQ(badges, 2) << "three avatars and two arenas are shut, then two and one";
      s.shot(stored.empty() ? "settings_locks_new" : "settings_locks_half");
    }
  }
}

// The last stage: its how-to-play card names it; won (the match decided at its score limit), the
// trophy panel shows in the win panel's place with its line under the controls.
TEST(CupLayout, TheStageTheEndPanelsLineAndTheTrophyReadOnAPhone) {
  for (const Phone& p : kPhones) {
    SCOPED_TRACE(p.size.name());
    Screen s(p.size, kLastStage);
    s.load(scenes::kGame);
    s.frames(40);
    expect_readable(s, p, s.get("CupStage"), "how-to-play card");
    EXPECT_EQ(s.get("CupStage").find_child("Text")->get_component<engine::UIText>()->text,
              "CUP STAGE 4 OF 4: CHAMPION");
    s.tap(s.get("TutorialDismiss"));
    s.frames(5 * 60);
    GameController& gc = *GameController::instace;
    gc.playerScore = gc.scoreLimit;  // the winning goal, as the match controller counts it
    s.frames(4 * 60);
    ASSERT_TRUE(s.get("EndOfMatchPanel").active_self());
    EXPECT_TRUE(s.get("TrophyPanel").active_self());
    EXPECT_FALSE(s.get("WinPanel").active_self());
    expect_readable(s, p, s.get("TrophyPanel"), "trophy panel");
    expect_readable(s, p, s.get("CupLine"), "end panel's line");
    EXPECT_EQ(s.get("CupLine").find_child("Text")->get_component<engine::UIText>()->text,
              "PLAY AGAIN FOR A NEW CUP");
    EXPECT_EQ(s.get("TrophyNote").get_component<engine::UIText>()->text, "SNOW VALLEY, KIKO");
    // The controls are drawn over the trophy, not under it.
    const auto order = engine::ui_draw_order(s.scene());
    auto at = [&](const char* name) {
      const engine::Object& o = s.get(name);
      for (size_t i = 0; i < order.size(); ++i)
        if (&order[i]->object() == &o) return i;
      return order.size();
    };
    EXPECT_LT(at("TrophyPanel"), at("EndRestart"));
    EXPECT_LT(at("TrophyPanel"), at("EndMenu"));
    s.shot("trophy");
  }
}
