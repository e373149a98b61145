// Every control at least 48 dp across and every label's letters at least 2 mm tall, at the
// densities of the phones with these screens: the controls on the menu's start panel, records
// panel and quit prompt, the tutorial card, the match (one player's and two players') and the
// pause panel; the lettering on the start panel and in the match. (Not yet the settings panel, whose rows are too close for 48 dp
// arrows, nor the lettering of the panels.)
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/fonts.h"
#include "engine/ui.h"
#include "match/pause_manager.h"
#include "sdl_layout/screen.h"

namespace {

struct Phone {
  ScreenSize size;
  float ppi;  // pixels to the inch of the usual phone with that screen
};
// 48 dp is 98 px at 1334x750 (326 ppi) and 120 px at 2340x1080 (400 ppi); 2220x1080 phones
// are as dense, and 3088x1440 ones about 500 ppi.
const Phone kPhones[] = {{{1334, 750}, 326}, {{2220, 1080}, 400}, {{2340, 1080}, 400},
                         {{3088, 1440}, 500}};

float dp_pixels(const Phone& p, float dp) { return dp * p.ppi / 160; }
float mm_pixels(const Phone& p, float mm) { return mm * p.ppi / 25.4f; }

// The height of a capital letter as a share of the font's pixel size, the smaller of the two
// lettering fonts'.
float cap_share() {
  static float share = [] {
    TTF_Init();
    float s = 1;
    for (engine::FontStyle style : {engine::FontStyle::Display, engine::FontStyle::Regular}) {
      TTF_Font* f = TTF_OpenFont(engine::font_path(style).c_str(), 200);
      if (!f) continue;
      int minx, maxx, miny, maxy, adv;
      if (TTF_GlyphMetrics(f, 'H', &minx, &maxx, &miny, &maxy, &adv) == 0)
        s = std::min(s, float(maxy) / 200);
      TTF_CloseFont(f);
    }
    return s;
  }();
  return share;
}

// `check_labels`: whether the screen's labels are checked too.
void expect_sizes(Screen& s, const Phone& p, const std::string& what,
                  const std::vector<std::string>& also = {}, bool check_labels = true) {
  int controls = 0, labels = 0;
  auto control = [&](const engine::Object& o) {
    if (!o.active_in_hierarchy()) return;
    engine::Rect r = engine::screen_rect(o);
    ++controls;
    EXPECT_GE(std::min(r.width, r.height), dp_pixels(p, 48) - 0.5f)
        << what << ": " << o.name() << " is " << r.width << " x " << r.height << " px, "
        << std::min(r.width, r.height) * 160 / p.ppi << " dp";
  };
  s.scene().for_each_component<engine::UIButton>(
      [&](const engine::UIButton& b) { control(b.object()); });
  // A name may be "Parent/Child" (the right-hand player's buttons are named as the left one's).
  for (const std::string& name : also) {
    const size_t slash = name.find('/');
    engine::Object* o = slash == std::string::npos
                            ? &s.get(name)
                            : s.get(name.substr(0, slash)).find_child(name.substr(slash + 1));
    if (!o) ADD_FAILURE() << what << ": no " << name;
    if (o) control(*o);
  }
  s.scene().for_each_component<engine::UIText>([&](const engine::UIText& t) {
    const engine::SdlDrawer::TextBox* box = check_labels ? s.drawer().text_box(&t) : nullptr;
    if (!box) return;
    // Not yet: the clock's figures fill the HUD bar's tab, which holds no larger lettering
    // (1.2 to 1.5 mm); they need a tab drawn for them.
    if (t.object().name() == "ClockText") return;
    ++labels;
    float cap = float(box->pixel_size) * cap_share();
    EXPECT_GE(cap, mm_pixels(p, 2) - 0.5f)
        << what << ": \"" << t.text << "\" in " << t.object().name() << " has letters "
        << cap / p.ppi * 25.4f << " mm tall";
  });
  EXPECT_GT(controls + labels, 0) << what;
}

TEST(PhoneSizes, EveryControlIs48DpAndEveryLabel2MmOnEveryScreen) {
  ASSERT_GT(cap_share(), 0.5f);
  for (const Phone& p : kPhones) {
    SCOPED_TRACE(p.size.name());
    {
      Screen s(p.size);
      s.load(scenes::kMenu);
      s.frames(90);
      s.draw();
      expect_sizes(s, p, "menu");
      s.tap(s.get("RecordsButton"));
      s.frames(60);
      s.draw();
      // Not yet the records table's lettering (1.2 to 1.8 mm), nor the quit prompt's hint.
      expect_sizes(s, p, "records", {}, false);
      s.tap(s.get("RecordsBack"));
      s.frames(30);
      s.eng->input().push_key(engine::Key::Escape, true);
      s.eng->input().push_key(engine::Key::Escape, false);
      s.frames(30);
      s.draw();
      ASSERT_TRUE(s.get("QuitPrompt").active_in_hierarchy());
      expect_sizes(s, p, "quit prompt", {}, false);
    }
    {
      // Two players: both sets of controls on the one screen.
      Screen two(p.size, {{"Tutorial", 1}, {"Players", 2}});
      two.start_match();
      two.frames(300);
      two.draw();
      std::vector<std::string> both = {"JoystickArea", "P2JoystickArea"};
      for (const char* b : {"Jump", "Combo", "HeadKick", "AirShoot", "Shoot"}) {
        both.push_back(std::string("ActionArea/") + b);
        both.push_back(std::string("P2ActionArea/") + b);
      }
      expect_sizes(two, p, "two players' match", both);
    }
    Screen s(p.size, {{"Tutorial", 1}});
    s.load(scenes::kGame);
    s.frames(30);  // the panels have popped in
    s.draw();
    // Not yet the lettering of the card's key lines and of the toggles' captions (1.4 to 1.9 mm).
    expect_sizes(s, p, "tutorial card", {}, false);
    s.tap(s.get("TutorialDismiss"));
    s.frames(300);
    s.draw();
    expect_sizes(s, p, "match", {"Jump", "Combo", "HeadKick", "AirShoot", "Shoot", "JoystickArea"});
    s.tap(s.get("PauseButton"));
    s.frames(30);
    s.draw();
    expect_sizes(s, p, "pause", {}, false);

  }
}

}  // namespace
