// The tutorial card before every match, pause and resume (by the control, the keys and a lost
// focus), restart and the return to the menu.
#include "game_fixture.h"
#include "match/match_options.h"

using match_test::Game;
using match_test::TempDir;

namespace {

int count_lines(Game& g, const char* text) {
  int n = 0;
  for (const auto& l : g.eng.log().captured()) n += l == text;
  return n;
}

engine::SoundSource& pause_sound(Game& g) {
  return *g.pause().object().get_component<engine::SoundSource>();
}

}  // namespace

TEST(Tutorial, FirstMatchEverShowsTheCardAloneAndItsDismissalStartsTheMatch) {
  TempDir dir;
  {
    Game g({1280, 720}, dir.file("settings"));
    g.load();
    EXPECT_TRUE(g.shown("Tutorial"));
    EXPECT_FALSE(g.shown("PausePlane"));
    EXPECT_FLOAT_EQ(g.eng.time().time_scale(), 0);
    EXPECT_FLOAT_EQ(g.eng.audio().master_volume(), 0);
    EXPECT_EQ(count_lines(g, "Game is Paused..."), 1);
    EXPECT_EQ(pause_sound(g).playing_clip(), nullptr) << "no click before the first dismissal";
    // Game time stands still behind the card.
    g.seconds(3);
    EXPECT_DOUBLE_EQ(g.eng.time().scene_time(), 0);

    ASSERT_TRUE(g.tap("TutorialDismiss"));
    g.frames(1);
    EXPECT_TRUE(g.eng.settings().has_key(keys::Tutorial));
    EXPECT_EQ(g.eng.settings().get_int(keys::Tutorial), 1);
    EXPECT_FALSE(g.shown("Tutorial"));
    EXPECT_FALSE(g.shown("PausePlane"));
    EXPECT_FLOAT_EQ(g.eng.time().time_scale(), 1);
    EXPECT_FLOAT_EQ(g.eng.audio().master_volume(), 1);
    EXPECT_EQ(count_lines(g, "Unpause"), 1);
    EXPECT_EQ(pause_sound(g).playing_clip(), art::sounds().click);
    EXPECT_EQ(g.gc().running_routines("init"), 1);
    EXPECT_FALSE(g.pause().paused());
  }
  {
    // The next run of the program: the key is remembered, and the card comes with the pause
    // plane (and the click) from now on.
    Game g({1280, 720}, dir.file("settings"));
    g.load();
    EXPECT_TRUE(g.shown("Tutorial"));
    EXPECT_TRUE(g.shown("PausePlane"));
    EXPECT_EQ(pause_sound(g).playing_clip(), art::sounds().click);
    ASSERT_TRUE(g.tap("TutorialDismiss"));
    g.frames(1);
    EXPECT_FALSE(g.shown("Tutorial"));
    EXPECT_FALSE(g.shown("PausePlane"));
    EXPECT_TRUE(g.run_until("kickoff", 600));
  }
}

TEST(Tutorial, CoversEverythingButItsDismissControl) {
  Game g;
  g.load();
  // A tap on the pause control goes to the card instead.
  ASSERT_TRUE(g.tap("PauseButton"));
  g.frames(1);
  EXPECT_TRUE(g.shown("Tutorial"));
  EXPECT_EQ(count_lines(g, "Game is Paused..."), 1);
  // Esc and P do nothing behind the card; only its control starts the match.
  g.key(engine::Key::Escape);
  g.frames(1);
  g.key(engine::Key::P);
  g.frames(1);
  EXPECT_TRUE(g.shown("Tutorial"));
  EXPECT_FLOAT_EQ(g.eng.time().time_scale(), 0);
  EXPECT_EQ(count_lines(g, "Unpause"), 0);
  EXPECT_EQ(g.gc().running_routines("init"), 0);
}

TEST(Pause, ResumeRestoresTheTimeScaleAndASecondPauseIsIgnored) {
  Game g;
  g.kick_off();
  g.eng.time().set_time_scale(0.5f);
  g.frames(1);

  ASSERT_TRUE(g.tap("PauseButton"));
  g.frames(1);
  EXPECT_TRUE(g.pause().paused());
  EXPECT_TRUE(g.shown("PausePlane"));
  EXPECT_FLOAT_EQ(g.eng.time().time_scale(), 0);
  EXPECT_FLOAT_EQ(g.eng.audio().master_volume(), 0);
  EXPECT_FLOAT_EQ(g.pause().savedTimeScale, 0.5f);

  // The pause control is covered by the pause plane; and a pause asked for in another way (a
  // lost focus, a call) must not save the stopped time scale.
  EXPECT_TRUE(g.tap("PauseButton"));
  g.eng.input().push_focus_lost();
  g.frames(1);
  g.pause().PauseGame();
  EXPECT_FLOAT_EQ(g.pause().savedTimeScale, 0.5f);
  EXPECT_EQ(count_lines(g, "Game is Paused..."), 2) << "the tutorial's and this one";

  ASSERT_TRUE(g.tap("Resume"));
  g.frames(1);
  EXPECT_FALSE(g.pause().paused());
  EXPECT_FALSE(g.shown("PausePlane"));
  EXPECT_FLOAT_EQ(g.eng.time().time_scale(), 0.5f);
  EXPECT_FLOAT_EQ(g.eng.audio().master_volume(), 1);
  EXPECT_EQ(count_lines(g, "Unpause"), 2);
}

TEST(Pause, EscapeAndPToggleAndALostFocusPauses) {
  Game g;
  g.kick_off();
  struct Step {
    const char* what;
    engine::Key key;  // Unknown: lose the focus instead
    bool paused_after;
  };
  const Step steps[] = {
      {"Esc pauses", engine::Key::Escape, true},
      {"Esc resumes", engine::Key::Escape, false},
      {"P pauses", engine::Key::P, true},
      {"P resumes", engine::Key::P, false},
      {"focus lost pauses", engine::Key::Unknown, true},
      {"focus lost again stays paused", engine::Key::Unknown, true},
      {"Esc resumes after a lost focus", engine::Key::Escape, false},
  };
  for (const Step& s : steps) {
    if (s.key == engine::Key::Unknown)
      g.eng.input().push_focus_lost();
    else
      g.key(s.key);
    g.frames(1);
    EXPECT_EQ(g.pause().paused(), s.paused_after) << s.what;
    EXPECT_EQ(g.shown("PausePlane"), s.paused_after) << s.what;
    g.frames(1);
    EXPECT_FLOAT_EQ(g.eng.time().time_scale(), s.paused_after ? 0.0f : 1.0f) << s.what;
  }
}

TEST(Pause, TimedRoutinesStandStillDuringTheKickOff) {
  Game g;
  g.load();
  ASSERT_TRUE(g.tap("TutorialDismiss"));
  g.seconds(1);
  g.pause().PauseGame();
  g.seconds(10);
  EXPECT_EQ(g.count("kickoff"), 0u);
  g.pause().UnPauseGame();
  EXPECT_TRUE(g.run_until("kickoff", 60 * 3));
}

TEST(Pause, RestartReloadsTheGameBehindTheTutorialCard) {
  Game g;
  g.kick_off();
  g.put_ball_in("GoalRight");
  ASSERT_TRUE(g.tap("PauseButton"));
  g.frames(1);
  ASSERT_TRUE(g.tap("Restart"));
  g.frames(1);

  EXPECT_EQ(g.eng.scene().name(), "Game");
  EXPECT_EQ(g.count("scene"), 2u);
  // The time scale was restored before the reload; the new scene then pauses for its card.
  EXPECT_FLOAT_EQ(g.pause().savedTimeScale, 1);
  EXPECT_TRUE(g.shown("Tutorial"));
  EXPECT_TRUE(g.shown("PausePlane"));
  EXPECT_FLOAT_EQ(g.eng.time().time_scale(), 0);
  GameController& after = g.gc();
  EXPECT_TRUE(after.isFirstRun);
  EXPECT_EQ(after.playerScore, 0);
  EXPECT_EQ(after.ThrophyTimer->max_value, 1);
  // The new controller is the one installed: it is a component of the live scene.
  bool live = false;
  g.eng.scene().for_each_component<GameController>(
      [&](GameController& c) { live |= &c == &after; });
  EXPECT_TRUE(live);

  // Unpause comes before the new scene in the trace.
  const auto& lines = g.eng.trace().captured();
  size_t last_unpause = 0, last_scene = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find("\"Unpause\"") != std::string::npos) last_unpause = i;
    if (lines[i].find("\"event\":\"scene\"") != std::string::npos) last_scene = i;
  }
  EXPECT_LT(last_unpause, last_scene);
}

TEST(Pause, MenuControlsReturnToTheMenuWithTimeRunning) {
  for (const char* control : {"Menu", "EndMenu"}) {
    Game g;
    g.kick_off();
    if (std::string(control) == "Menu") {
      ASSERT_TRUE(g.tap("PauseButton"));
    } else {
      g.hold_ball();
      ASSERT_TRUE(g.run_until("panel", 60 * 70));
    }
    g.frames(1);
    ASSERT_TRUE(g.tap(control)) << control;
    g.frames(1);
    EXPECT_EQ(g.eng.scene().name(), "Menu") << control;
    EXPECT_FLOAT_EQ(g.eng.time().time_scale(), 1) << control;
    EXPECT_FLOAT_EQ(g.eng.audio().master_volume(), 1) << control;
  }
}

TEST(Pause, EndPanelRestartStartsANewMatch) {
  Game g;
  g.kick_off();
  g.hold_ball();
  ASSERT_TRUE(g.run_until("panel", 60 * 70));
  ASSERT_TRUE(g.shown("EndOfMatchPanel"));
  ASSERT_TRUE(g.tap("EndRestart"));
  g.frames(1);
  EXPECT_EQ(g.count("scene"), 2u);
  EXPECT_FALSE(g.shown("EndOfMatchPanel"));
  EXPECT_TRUE(g.shown("Tutorial"));
  EXPECT_FALSE(g.gc().gameIsFinished);
}
