// The kick-off and the match clock: their timeline in game time, the time-out decision, and the
// kick-off's refusal to run twice.
#include "game_fixture.h"
#include "match/clock_label.h"
#include "match/match_options.h"

using match_test::Game;

namespace {

// One frame of game time at the sixty frames a second that Game::seconds counts in. A routine can
// only move on at a frame, so this bounds how late its event may land.
constexpr double kFrame = 1.0 / 60;

}  // namespace

TEST(KickOff, ReleasesTheBallThreeSecondsPlusTheWhistleAfterTheDismissal) {
  Game g;
  g.load();
  // Behind the tutorial card the ball is held and nothing counts down.
  g.seconds(2);
  EXPECT_EQ(g.count("kickoff"), 0u);
  EXPECT_TRUE(g.gc().ball->is_kinematic());
  EXPECT_FALSE(g.gc().ball->use_gravity());
  EXPECT_EQ(g.gc().ball->object().layer(), tuning::world::kLayerBallWaiting);

  // The tap only queues a press and a release. The frame run next takes them up, so the countdown
  // can be checked only after it.
  ASSERT_TRUE(g.tap("TutorialDismiss"));
  g.frames(1);
  EXPECT_TRUE(g.shown("Starting-Time-Counter"));
  ASSERT_TRUE(g.run_until("kickoff", 600));
  const double whistle = art::sounds().start_whistle->length();
  const double t = g.events("kickoff").front().t;
  // The event's t is game time, so the two seconds spent behind the card do not enter it. The
  // lower bound forgives rounding only, while the upper one allows a delay of less than one frame.
  EXPECT_GE(t, 3 + whistle - 1e-6);
  EXPECT_LT(t, 3 + whistle + kFrame);

  GameController& gc = g.gc();
  EXPECT_TRUE(gc.gameReady);
  EXPECT_FALSE(gc.isFirstRun);
  EXPECT_FALSE(gc.ball->is_kinematic());
  EXPECT_TRUE(gc.ball->use_gravity());
  EXPECT_EQ(gc.ball->object().layer(), 0);
  // The first kick-off drops the ball where it stood: nothing throws it sideways.
  g.seconds(0.25);
  EXPECT_FLOAT_EQ(gc.ball->transform().position().x, tuning::world::kBallStart.x);
  EXPECT_LT(gc.ball->transform().position().y, tuning::world::kBallStart.y);
}

TEST(KickOff, RunsOnlyOncePerLoad) {
  Game g;
  g.kick_off();
  const size_t counters_before = g.count("kickoff");
  g.seconds(1);
  // The first countdown must be gone from the screen here, or its counter could be mistaken for
  // one shown by the second startInit.
  ASSERT_FALSE(g.shown("Starting-Time-Counter"));
  g.gc().startInit();
  g.seconds(5);
  EXPECT_FALSE(g.shown("Starting-Time-Counter"));
  EXPECT_EQ(g.count("kickoff"), counters_before);
  // A second routine still waiting would not have logged its kickoff yet and would pass the count
  // above, so the running routines are checked too.
  EXPECT_EQ(g.gc().running_routines("init"), 0);
}

TEST(MatchClock, SixtySecondTimeline) {
  Game g;
  g.kick_off();
  GameController& gc = g.gc();
  g.hold_ball();
  ASSERT_NE(gc.ThrophyTimer, nullptr);
  EXPECT_FLOAT_EQ(gc.ThrophyTimer->max_value, 60);
  EXPECT_FLOAT_EQ(gc.ThrophyTimer->value(), 59);
  const double kickoff = g.events("kickoff").front().t;

  g.seconds(30);
  EXPECT_FLOAT_EQ(gc.ThrophyTimer->value(), 29);
  ASSERT_TRUE(g.run_until("timeup", 60 * 40));
  EXPECT_FLOAT_EQ(gc.ThrophyTimer->value(), 0);
  // At the decision, a second after time up, the out-of-time buzzer sounds on the controller's
  // source and goes on; the end whistle follows it on a voice of its own once it has sounded
  // (the whistle used to replace the buzzer on the one source in the same frame).
  ASSERT_TRUE(g.run_until("finish", 60 * 5));
  auto* speaker = gc.object().get_component<engine::SoundSource>();
  EXPECT_EQ(speaker->playing_clip(), gc.OutOfTime);
  EXPECT_TRUE(speaker->is_playing());
  ASSERT_NE(gc.whistleVoice, nullptr);
  EXPECT_FALSE(gc.whistleVoice->is_playing());
  g.seconds(gc.OutOfTime->length() - 0.1);
  EXPECT_TRUE(speaker->is_playing()) << "the buzzer is heard to its end";
  EXPECT_FALSE(gc.whistleVoice->is_playing());
  g.seconds(0.15);
  EXPECT_EQ(gc.whistleVoice->playing_clip(), gc.endWistle);
  EXPECT_TRUE(gc.whistleVoice->is_playing());
  ASSERT_TRUE(g.run_until("panel", 60 * 5));

  const double timeup = g.events("timeup").front().t;
  const double finish = g.events("finish").front().t;
  const double panel = g.events("panel").front().t;
  EXPECT_NEAR(timeup - kickoff, 60, 1e-6);
  EXPECT_NEAR(finish - kickoff, 61, 1e-6);
  EXPECT_NEAR(panel - finish, 2, 1e-6);
  EXPECT_EQ(g.count("finish"), 1u);

  // The out-of-time sound and the end whistle come with the decision; the crowd falls silent.
  auto* crowd = engine::Camera::main()->object().get_component<engine::SoundSource>();
  EXPECT_FALSE(crowd->enabled());
  EXPECT_TRUE(gc.gameIsFinished);
  EXPECT_TRUE(gc.EndOfMatchPanel->active_self());
}

TEST(MatchClock, TimeOutDecidesByTheScoreAndADrawIsLost) {
  struct Case {
    int player, bot;
    int winner;
  };
  const Case cases[] = {{2, 2, 2}, {3, 2, 1}, {0, 0, 2}, {1, 4, 2}};
  for (const Case& c : cases) {
    Game g;
    g.kick_off();
    GameController& gc = g.gc();
    g.hold_ball();
    gc.playerScore = c.player;
    gc.EnemyScore = c.bot;
    ASSERT_TRUE(g.run_until("panel", 60 * 70));
    const auto panel = g.events("panel").front();
    EXPECT_EQ(panel.integer("winner"), c.winner) << c.player << "-" << c.bot;
    EXPECT_EQ(g.events("finish").front().integer("winner"), c.winner);
    // A draw is lost, on a panel of its own that says so.
    const bool draw = c.player == c.bot;
    EXPECT_EQ(gc.winPanel->active_self(), c.winner == 1);
    EXPECT_EQ(gc.losePanel->active_self(), c.winner == 2 && !draw);
    EXPECT_EQ(gc.drawPanel->active_self(), draw);
    auto* jingle = gc.object().get_component<engine::SoundSource>();
    const auto& sounds = art::sounds();
    EXPECT_EQ(jingle->clip(), c.winner == 1 ? sounds.win_jingle : sounds.lose_jingle);
  }
}

TEST(MatchClock, StandsStillWhilePaused) {
  Game g;
  g.kick_off();
  g.hold_ball();
  g.seconds(10);
  // Ten seconds in, the bar reads 49. Twenty seconds' worth of frames under the pause must leave
  // it there, and two more after the resume bring it to 47.
  const float shown = g.gc().ThrophyTimer->value();
  g.pause().PauseGame();
  g.seconds(20);
  EXPECT_FLOAT_EQ(g.gc().ThrophyTimer->value(), shown);
  g.pause().UnPauseGame();
  g.seconds(2);
  EXPECT_FLOAT_EQ(g.gc().ThrophyTimer->value(), shown - 2);
}

TEST(MatchClock, TheFiguresBesideTheBarFollowIt) {
  EXPECT_EQ(ClockLabel::format(0), "0:00");
  EXPECT_EQ(ClockLabel::format(9), "0:09");
  EXPECT_EQ(ClockLabel::format(59), "0:59");
  EXPECT_EQ(ClockLabel::format(600), "10:00");
  EXPECT_EQ(ClockLabel::format(-4), "0:00");

  for (int index : {0, 3}) {
    Game g;
    g.eng.settings().set_int(keys::TimeMinutes, index);
    g.load();
    g.frames(1);
    auto text = [&] { return g.object("ClockText").get_component<engine::UIText>()->text; };
    const int seconds = kMatchTimes[size_t(index)];
    // The whole match time until the clock starts; then the seconds left, the one under way
    // counted (the bar shows those after it), so that 0:00 comes only with time-up.
    EXPECT_EQ(text(), ClockLabel::format(seconds));
    ASSERT_TRUE(g.tap("TutorialDismiss"));
    ASSERT_TRUE(g.run_until("kickoff", 600));
    g.hold_ball();
    EXPECT_EQ(text(), ClockLabel::format(seconds));
    g.seconds(30);
    EXPECT_EQ(text(), ClockLabel::format(int(g.gc().ThrophyTimer->value()) + 1));
    EXPECT_EQ(text(), ClockLabel::format(seconds - 30));
    if (seconds == 60) {
      // The last second reads 0:01 to its end.
      g.frames(30 * 60 - 1);
      EXPECT_EQ(text(), "0:01");
      EXPECT_TRUE(g.events("timeup").empty());
      ASSERT_TRUE(g.run_until("timeup", 5));
      EXPECT_EQ(text(), "0:00");
    }
  }
}
