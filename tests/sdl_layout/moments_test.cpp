// The moments a player meets, drawn by the real backend at a tall phone's size and a tablet's,
// each written as a PNG into build/moments/ (NOGGIN_MOMENTS names another folder) for a person
// to look at: the menu's panels, the how-to-play card, the kick-off, a goal, its replay, the
// pause, time-up followed by a late goal, and the win, lose and draw panels. Each moment is
// also checked for the one thing it must show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <functional>

#include "art/catalog.h"
#include "engine/physics.h"
#include "match/clock_label.h"
#include "match/game_controller.h"
#include "match/match_options.h"
#include "scenes/game_tuning.h"
#include "sdl_layout/screen.h"

namespace {

std::string moments_folder() {
  if (const char* f = std::getenv("NOGGIN_MOMENTS"); f && *f) return f;
  return (std::filesystem::path(NOGGIN_BINARY).parent_path() / "moments").string();
}

struct Moments {
  explicit Moments(ScreenSize size) : size(size) {
    std::filesystem::create_directories(moments_folder());
  }
  // Writes the frame as it is now.
  void shot(Screen& s, const std::string& name) {
    engine::Image image = s.draw(3);
    ASSERT_EQ(image.width, size.width);
    engine::save_png(image, moments_folder() + "/" + name + "_" + size.name() + ".png");
  }
  bool shown(Screen& s, const std::string& name) {
    engine::Object* o = s.find(name);
    return o && o->active_in_hierarchy();
  }
  void run_until(Screen& s, const std::function<bool()>& done, int limit, const char* what) {
    for (int i = 0; i < limit && !done(); ++i) s.frames(1);
    EXPECT_TRUE(done()) << what << " at " << size.name();
  }
  size_t events(Screen& s, const std::string& name) {
    size_t n = 0;
    for (const std::string& l : s.eng->trace().captured())
      if (l.find("\"event\":\"" + name + "\"") != std::string::npos) ++n;
    return n;
  }
  // The ball put into a goal, as a shot would ("GoalLeft": the bot scores).
  void goal_into(Screen& s, const char* goal) {
    GameController& gc = *GameController::instace;
    engine::RigidBody& b = *gc.ball;
    b.object().set_layer(tuning::world::kLayerBall);
    b.set_kinematic(false);
    b.set_velocity({0, 0, 0});
    b.transform().set_position(s.get(goal).transform().position());
    s.frames(3);
  }
  ScreenSize size;
};

const ScreenSize kMomentSizes[] = {{2340, 1080}, {1024, 768}};

}  // namespace

TEST(Moments, TheMenusPanels) {
  for (const ScreenSize& size : kMomentSizes) {
    Moments m(size);
    Screen s(size);
    s.load(scenes::kMenu);
    s.frames(90);
    ASSERT_TRUE(m.shown(s, "StartButton"));
    m.shot(s, "menu_start");
    s.tap(s.get("SettingsButton"));
    s.frames(40);
    ASSERT_TRUE(m.shown(s, "ConfigPanel"));
    m.shot(s, "menu_settings");
    s.tap(s.get("BackButton"));
    s.tap(s.get("RecordsButton"));
    s.frames(40);
    ASSERT_TRUE(m.shown(s, "RecordsPanel"));
    m.shot(s, "menu_records");
    s.tap(s.get("RecordsBack"));
    s.eng->input().push_key(engine::Key::Escape, true);
    s.eng->input().push_key(engine::Key::Escape, false);
    s.frames(40);
    ASSERT_TRUE(m.shown(s, "QuitPrompt"));
    m.shot(s, "menu_quit");
  }
}

TEST(Moments, AMatchFromTheCardToTheEndPanels) {
  for (const ScreenSize& size : kMomentSizes) {
    Moments m(size);
    // The first match on a device: the card, then a one-minute match.
    Screen s(size, {{keys::TimeMinutes, 0}, {keys::ScoreLimit, 3}}, 5);
    s.load(scenes::kGame);
    s.frames(30);
    // A touch on the sheet beside the card: the card shows its touch pictures.
    s.eng->input().push_pointer(engine::PointerPhase::Down, 3, {4, 4});
    s.frames(1);
    s.eng->input().push_pointer(engine::PointerPhase::Up, 3, {4, 4});
    s.frames(1);
    ASSERT_TRUE(m.shown(s, "Tutorial"));
    ASSERT_FALSE(m.shown(s, "HowToKeys"));
    m.shot(s, "tutorial_card");
    // The last input from a keyboard: the card shows the keys; from a game controller, its
    // buttons; a touch brings the touch pictures back.
    s.eng->input().push_key(engine::Key::Tab, true);
    s.eng->input().push_key(engine::Key::Tab, false);
    s.frames(2);
    ASSERT_TRUE(m.shown(s, "HowToKeys"));
    m.shot(s, "tutorial_card_keys");
    s.eng->input().push_pad_button(engine::PadButton::DpadDown, true);
    s.frames(1);
    s.eng->input().push_pad_button(engine::PadButton::DpadDown, false);
    s.frames(2);
    ASSERT_TRUE(m.shown(s, "HowToPad"));
    m.shot(s, "tutorial_card_pad");
    s.tap(s.get("TutorialDismiss"));
    s.frames(70);
    ASSERT_TRUE(s.scene().find("Starting-Time-Counter"));
    m.shot(s, "kickoff");

    // The bot's first goal against a player who does nothing.
    m.run_until(s, [&] { return m.events(s, "goal") > 0; }, 60 * 120, "a goal");
    s.frames(24);
    m.shot(s, "goal");
    ASSERT_TRUE(m.shown(s, "ReplayButton"));
    s.frames(30);
    m.shot(s, "goal_replay_offer");
    s.tap(s.get("ReplayButton"));
    s.frames(120);
    ASSERT_TRUE(s.eng->replaying());
    m.shot(s, "replay");
    m.run_until(s, [&] { return !s.eng->replaying(); }, 60 * 20, "the replay's end");

    s.frames(200);
    s.tap(s.get("PauseButton"));
    s.frames(30);
    ASSERT_TRUE(m.shown(s, "PausePanel"));
    m.shot(s, "pause");
    s.tap(s.get("Resume"));

    // A goal of the player's own, once the ball is back in play: gold, under rays.
    m.run_until(s, [&] { return s.get("Ball").layer() == tuning::world::kLayerBall; }, 60 * 6,
                "the ball back in play");
    m.goal_into(s, "GoalRight");
    s.frames(24);
    m.shot(s, "goal_scored");

    // Time-up, then a goal in the second after it (it counts).
    GameController& gc = *GameController::instace;
    // The last seconds: the clock's figures red, beating each second.
    auto* clock = s.get("ClockText").get_component<ClockLabel>();
    m.run_until(s, [&] { return clock->secondsShown() <= 5; }, 60 * 70, "the last seconds");
    s.frames(3);
    m.shot(s, "last_seconds");
    m.run_until(s, [&] { return gc.timeIsUp; }, 60 * 70, "time-up");
    s.frames(12);
    m.shot(s, "time_up");
    m.goal_into(s, "GoalLeft");
    s.frames(20);
    m.shot(s, "time_up_late_goal");
    m.run_until(s, [&] { return m.shown(s, "EndOfMatchPanel"); }, 60 * 6, "the end panel");
    s.frames(40);
    ASSERT_TRUE(m.shown(s, "LosePanel"));
    m.shot(s, "lose");
  }
}

TEST(Moments, TheWinAndDrawPanels) {
  for (const ScreenSize& size : kMomentSizes) {
    for (bool win : {true, false}) {
      Moments m(size);
      Screen s(size, {{"Tutorial", 1}, {keys::TimeMinutes, 0}, {keys::ScoreLimit, 3}}, 9);
      s.start_match();
      GameController& gc = *GameController::instace;
      m.run_until(s, [&] { return gc.gameReady; }, 60 * 6, "the kick-off");
      // Out of play until time-up; the score set as the match would have it.
      gc.ball->set_kinematic(true);
      gc.ball->object().set_layer(tuning::world::kLayerBallWaiting);
      gc.playerScore = win ? 4 : 3;
      gc.EnemyScore = win ? 2 : 3;
      m.run_until(s, [&] { return m.shown(s, "EndOfMatchPanel"); }, 60 * 70, "the end panel");
      s.frames(40);
      ASSERT_TRUE(m.shown(s, win ? "WinPanel" : "DrawPanel"));
      m.shot(s, win ? "win" : "draw");
    }
  }
}

TEST(Moments, EachArenaInPlay) {
  for (const ScreenSize& size : kMomentSizes)
    for (int arena = 0; arena < int(art::arenas().size()); ++arena) {
      Moments m(size);
      Screen s(size, {{"Tutorial", 1}, {keys::FieldIndex, arena}}, 3);
      s.start_match();
      m.run_until(s, [&] { return GameController::instace->gameReady; }, 60 * 6, "the kick-off");
      s.frames(60);
      m.shot(s, "arena_" + std::to_string(arena));
    }
}
