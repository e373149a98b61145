// Every label of the menu and of the match fits its box at every supported aspect, with every
// entry of its list: names, arenas, times, scores and the end panel's rows, drawn in the real
// font. A label may shrink to fit, but not so far that it can no longer be read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui.h"
#include "match/match_options.h"
#include "scenes/roster.h"
#include "sdl_layout/screen.h"

namespace {

// Below this share of its asked size a shrunk label is too small to read at a glance.
constexpr float kSmallestShare = 0.6f;

// Checks every label drawn in the last frame; `what` says which entry was showing.
void expect_labels_fit(Screen& s, const std::string& what, bool some = true) {
  int checked = 0;
  s.scene().for_each_component<engine::UIText>([&](const engine::UIText& t) {
    const engine::SdlDrawer::TextBox* box = s.drawer().text_box(&t);
    if (!box) return;  // hidden or empty
    ++checked;
    const std::string where = s.size.name() + " " + what + ": \"" + t.text + "\" in " +
                              t.object().name();
    EXPECT_LE(box->width, box->box_width + 0.5f) << where;
    EXPECT_LE(box->height, box->box_height + 0.5f) << where;
    float scale = engine::screen_rect(t.object()).height / t.object().transform().rect().height;
    EXPECT_GE(box->pixel_size, t.font_size * scale * kSmallestShare) << where << " shrank too far";
  });
  if (some) {
    EXPECT_GT(checked, 0) << what;
  }
}

// Rows of the settings panel: each child of the panel with a "Next" button.
std::vector<engine::Object*> option_rows(Screen& s) {
  std::vector<engine::Object*> rows;
  for (engine::Object* c : s.get("ConfigPanel").children())
    if (c->find_child("Next")) rows.push_back(c);
  return rows;
}

TEST(TextFit, EveryMenuEntryFitsItsRowAtEveryAspect) {
  for (const ScreenSize& size : kScreens) {
    Screen s(size);
    s.load(scenes::kMenu);
    s.frames(61);  // past the first second, when taps count
    s.draw();
    expect_labels_fit(s, "start panel", false);
    s.tap(s.get("SettingsButton"));
    std::vector<engine::Object*> rows = option_rows(s);
    ASSERT_GE(rows.size(), 4u) << size.name();
    for (engine::Object* row : rows) {
      const engine::UIText* value = row->find_child("Value")->get_component<engine::UIText>();
      ASSERT_NE(value, nullptr);
      const std::string first = value->text;
      // Once round the whole list, back to the first entry.
      int steps = 0;
      do {
        s.draw();
        expect_labels_fit(s, row->name() + " " + value->text);
        s.tap(*row->find_child("Next"));
        ASSERT_LT(++steps, 64) << row->name() << " never comes back to " << first;
      } while (value->text != first);
    }
    if (size.width == 2340) {
      // The longest names in the rows, for the record.
      s.shot("menu_settings");
    }
  }
}

TEST(TextFit, EveryNameAndScoreFitsTheMatchLabelsAtEveryAspect) {
  const std::vector<std::string> names = scenes::avatar_names();
  std::vector<std::string> scores;
  for (int limit : kScoreLimits) scores.push_back(std::to_string(limit));
  for (const ScreenSize& size : kScreens) {
    Screen s(size, {{"Tutorial", 1}});
    s.start_match();
    s.frames(4 * 60);  // the HUD has slid in
    auto label = [&](const char* name) -> engine::UIText& {
      return *s.get(name).get_component<engine::UIText>();
    };
    for (size_t i = 0; i < names.size(); ++i) {
      label("PlayerName").text = names[i];
      label("EnemyName").text = names[names.size() - 1 - i];
      label("PlayerScore").text = scores[i % scores.size()];
      label("EnemyScore").text = scores[(i + 1) % scores.size()];
      s.draw();
      expect_labels_fit(s, "HUD " + names[i]);
    }
    // The end panels' rows: the opponent, the time played and the final score at their longest,
    // with the line of a new best score.
    s.get("EndOfMatchPanel").set_active(true);
    s.get("UiFpNewBestScore").set_active(true);
    for (const char* which : {"WinPanel", "LosePanel"}) {
      engine::Object& panel = s.get(which);
      panel.set_active(true);
      s.frames(40);  // sprung in
      auto row = [&](const char* name) -> engine::UIText& {
        return *panel.find_child(name)->get_component<engine::UIText>();
      };
      for (size_t i = 0; i < names.size(); ++i) {
        row("EnemyName").text = names[i];
        row("TimePlayed").text = i % 2 ? "TIME\n10:00" : "TIME\n0:59";
        row("FinalScore").text = scores.back() + " - " + std::to_string(kScoreLimits.back() - 1);
        s.draw();
        expect_labels_fit(s, std::string(which) + " " + names[i]);
      }
      panel.set_active(false);
    }
  }
}

}  // namespace
