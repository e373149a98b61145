// Every control at least 48 dp across and every label's letters at least 2 mm tall (labels and
// the lettering painted into pictures alike), at the densities of the phones with these screens:
// on the menu's start, settings and records panels and its quit prompt, the turn card (held
// upright), the tutorial card (with the keys' lines a desktop player sees), the match with its
// clock (one player's and two players'), the pause panel, a goal's replay (its offer and its hint) and the end panels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "art/catalog.h"
#include "engine/fonts.h"
#include "engine/ui.h"
#include "match/end_screen_avatar_updater.h"
#include "match/game_controller.h"
#include "match/pause_manager.h"
#include "scenes/game_tuning.h"
#include "sdl_layout/lettering.h"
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

using sdl_layout::cap_share;

// The game's pictures by their textures, for the lettering painted into them.
const std::map<const engine::Texture*, art::Pic>& pictures() {
  static const std::map<const engine::Texture*, art::Pic> by_texture = [] {
    std::map<const engine::Texture*, art::Pic> m;
    for (int i = 0; i < int(art::Pic::Count); ++i)
      if (engine::TexturePtr t = art::picture(art::Pic(i))) m[t.get()] = art::Pic(i);
    return m;
  }();
  return by_texture;
}

// Each control, each drawn label and the lettering of each drawn picture of the screen; `also`: controls that are areas, not buttons.
// The smallest control (dp), label (mm) and painted lettering (mm) of a screen.
struct Least {
  float dp = 1e9f, label_mm = 1e9f, painted_mm = 1e9f;
};
Least expect_sizes(Screen& s, const Phone& p, const std::string& what,
                                     const std::vector<std::string>& also = {}) {
  int controls = 0, labels = 0;
  Least least;
  auto control = [&](const engine::Object& o) {
    if (!o.active_in_hierarchy()) return;
    engine::Rect r = engine::screen_rect(o);
    ++controls;
    least.dp = std::min(least.dp, std::min(r.width, r.height) * 160 / p.ppi);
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
    // Only what this screen draws (the drawer keeps the boxes of earlier frames too).
    if (!t.object().active_in_hierarchy() || t.text.empty()) return;
    const engine::SdlDrawer::TextBox* box = s.drawer().text_box(&t);
    if (!box) return;
    ++labels;
    float cap = float(box->pixel_size) * cap_share();
    least.label_mm = std::min(least.label_mm, cap / p.ppi * 25.4f);
    EXPECT_GE(cap, mm_pixels(p, 2) - 0.5f)
        << what << ": \"" << t.text << "\" in " << t.object().name() << " has letters "
        << cap / p.ppi * 25.4f << " mm tall";
  });
  // Lettering painted into a picture: its smallest capitals as the picture is drawn.
  for (const engine::Graphic* g : engine::ui_drawn_order(s.scene())) {
    auto* img = dynamic_cast<const engine::UIImage*>(g);
    if (!img || !img->sprite || img->color.a <= 0) continue;
    auto it = pictures().find(img->sprite.get());
    if (it == pictures().end()) continue;
    const float painted = art::smallest_lettering(it->second);
    if (painted <= 0) continue;
    const engine::Rect r = engine::screen_rect(img->object());
    const float tw = float(img->sprite->width()), th = float(img->sprite->height());
    // Kept to its proportions, the picture fits the rectangle's nearer side.
    const float drawn = img->preserve_aspect ? std::min(r.height, r.width * th / tw) : r.height;
    const float cap = painted * drawn / th;
    ++labels;
    least.painted_mm = std::min(least.painted_mm, cap / p.ppi * 25.4f);
    EXPECT_GE(cap, mm_pixels(p, 2) - 0.5f)
        << what << ": the lettering of " << art::picture_name(it->second) << " in "
        << img->object().name() << " has letters " << cap / p.ppi * 25.4f << " mm tall";
  }
  EXPECT_GT(controls, 0) << what;
  EXPECT_GT(labels, 0) << what;
  return least;
}

TEST(PhoneSizes, EveryControlIs48DpAndEveryLabel2MmOnEveryScreen) {
  ASSERT_GT(cap_share(), 0.5f);
  for (const Phone& p : kPhones) {
    SCOPED_TRACE(p.size.name());
    Least least;
    auto check = [&](Screen& s, const std::string& what, const std::vector<std::string>& also = {}) {
      const Least l = expect_sizes(s, p, what, also);
      least.dp = std::min(least.dp, l.dp);
      least.label_mm = std::min(least.label_mm, l.label_mm);
      least.painted_mm = std::min(least.painted_mm, l.painted_mm);
    };
    {
      Screen s(p.size);
      s.load(scenes::kMenu);
      s.frames(90);
      s.draw();
      check(s, "menu");
      s.tap(s.get("SettingsButton"));
      s.frames(40);
      s.draw();
      check(s, "settings");
      s.shot("phone_settings");
      // The longest entries of the rows.
      for (const char* row : {"RowArena", "RowAvatar", "RowLevel"})
        for (int i = 0; i < 8; ++i) {
          s.tap(*s.get(row).find_child("Next"));
          s.draw();
          check(s, std::string("settings ") + row);
        }
      s.tap(s.get("BackButton"));
      s.frames(30);
      s.tap(s.get("RecordsButton"));
      s.frames(40);
      s.draw();
      s.shot("phone_records");
      for (int level = 0; level < 4; ++level) {
        check(s, "records");
        s.tap(s.get("RecordsNext"));
        s.draw();
      }
      s.tap(s.get("RecordsBack"));
      s.frames(30);
      s.eng->input().push_key(engine::Key::Escape, true);
      s.eng->input().push_key(engine::Key::Escape, false);
      s.frames(30);
      s.draw();
      ASSERT_TRUE(s.get("QuitPrompt").active_in_hierarchy());
      check(s, "quit prompt");
      s.shot("phone_quit");
    }
    {
      // Held upright, the card that asks to turn the phone.
      Screen s({p.size.height, p.size.width});
      s.load(scenes::kMenu);
      s.frames(30);
      s.draw();
      ASSERT_TRUE(s.get("TurnDeviceCard").active_in_hierarchy());
      check(s, "turn card");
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
      check(two, "two players' match", both);
    }
    Screen s(p.size, {{"Tutorial", 1}});
    s.load(scenes::kGame);
    s.frames(30);  // the panels have popped in
    s.draw();
    check(s, "tutorial card");
    // A key shows the keys' lines over the card's touch pictures.
    s.eng->input().push_key(engine::Key::D, true);
    s.eng->input().push_key(engine::Key::D, false);
    s.frames(2);
    s.draw();
    ASSERT_TRUE(s.get("HowToKeys").active_in_hierarchy());
    check(s, "tutorial card with the keys");
    s.shot("phone_card_keys");
    s.tap(s.get("TutorialDismiss"));
    s.frames(300);
    s.draw();
    ASSERT_FALSE(s.get("ClockText").get_component<engine::UIText>()->text.empty());
    check(s, "match", {"Jump", "Combo", "HeadKick", "AirShoot", "Shoot", "JoystickArea"});
    s.tap(s.get("PauseButton"));
    s.frames(30);
    s.draw();
    check(s, "pause");
    s.shot("phone_pause");
    // A goal: the replay's offer with its caption, then the replay with its hint.
    s.tap(s.get("Resume"));
    s.frames(30);
    GameController* gc = nullptr;
    s.scene().for_each_component<GameController>([&](GameController& g) { gc = &g; });
    ASSERT_NE(gc, nullptr);
    engine::RigidBody& ball = *gc->ball;
    ball.object().set_layer(tuning::world::kLayerBall);
    ball.set_kinematic(false);
    ball.set_velocity({0, 0, 0});
    ball.transform().set_position(s.get("GoalRight").transform().position());
    s.frames(40);
    s.draw();
    ASSERT_TRUE(s.get("ReplayButton").active_in_hierarchy());
    check(s, "replay offer");
    s.tap(s.get("ReplayButton"));
    s.frames(20);
    s.draw();
    ASSERT_NE(s.find("ReplayHint"), nullptr);
    check(s, "replay");
    s.shot("phone_replay");
    s.tap(s.get("ReplayHint"));  // skips it
    s.frames(20);
    // The end panels as a match's end shows them, a new best said on each.
    auto* faces = s.get("EndOfMatchPanel").get_component<EndScreenAvatarUpdater>();
    ASSERT_NE(faces, nullptr);
    const std::pair<const char*, void (EndScreenAvatarUpdater::*)()> panels[] = {
        {"WinPanel", &EndScreenAvatarUpdater::updateWinScreen},
        {"LosePanel", &EndScreenAvatarUpdater::updateLoseScreen},
        {"DrawPanel", &EndScreenAvatarUpdater::updateDrawScreen}};
    for (auto [panel, face] : panels) {
      s.get("EndOfMatchPanel").set_active(true);
      s.get(panel).set_active(true);
      (faces->*face)();
      s.get("UiFpNewBestScore").set_active(true);
      s.frames(40);
      s.draw();
      check(s, panel);
      s.shot(std::string("phone_") + panel);
      s.get(panel).set_active(false);
    }
    std::printf("%s: smallest control %.1f dp, label %.2f mm, painted lettering %.2f mm\n",
                p.size.name().c_str(), least.dp, least.label_mm, least.painted_mm);
  }
}

}  // namespace
