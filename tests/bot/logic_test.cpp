// The bot's per-frame decisions: the walking direction, the ball-still check, the busy rule and
// the plain combo, in the real Game scene.
#include <gtest/gtest.h>

#include "bot_fixture.h"

namespace {

using D = Direction2Move;

// A ball that floats where it is put (no gravity) reads exactly the velocity it is given.
constexpr engine::Vec3 kStill{0, 0, 0};
constexpr engine::Vec3 kMoving{0, 0.5f, 0};

struct DirectionCase {
  const char* what;
  float bot_x, ball_x, player_x;
  bool ball_still;
  D before, after;
};

TEST(BotDirection, FirstMatchingRuleDecides) {
  const DirectionCase cases[] = {
      {"ball behind the bot: back towards the own goal", 2, 3, -4.2f, false, D::left, D::right},
      {"ball behind, even when still", 2, 3, -4.2f, true, D::left, D::right},
      {"level with the player in the left half, ball moving", -1, -3, -2, false, D::left,
       D::right},
      {"level with the player but the ball still", -1, -3, -2, true, D::right, D::left},
      {"deep forward, ball still: go for it", -3, -5, -8, true, D::right, D::left},
      {"deep forward, ball moving: fall back", -3, -5, -8, false, D::left, D::right},
      {"ball still ahead: go for it", 3, 0, -4.2f, true, D::right, D::left},
      {"past x = 6 with the ball moving ahead: turn out", 7, 2, -4.2f, false, D::right, D::left},
      {"x = 5, no rule: keeps going right", 5, 2, -4.2f, false, D::right, D::right},
      {"x = 5, no rule: keeps going left", 5, 2, -4.2f, false, D::left, D::left},
      {"x = 5, no rule: keeps standing", 5, 2, -4.2f, false, D::none, D::none},
      {"right half, ahead of the player: no fall back", 1, -1, -4.2f, false, D::left, D::left},
  };
  for (const DirectionCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The rules alone: no hold on turning round (the levels add one).
    BotGame g(2, [](engine::Scene&, EnemyController& bot) { bot.turnHoldSeconds = 0; });
    g.play();
    g.gc->gameReady = false;  // decide, but stay put
    g.place_player(c.player_x);
    g.place_bot(c.bot_x);
    g.place_ball({c.ball_x, 3, 0}, c.ball_still ? kStill : kMoving);
    g.bot->ballIsNotMoving = c.ball_still;
    g.bot->MovingDir = c.before;
    g.eng.run_frames(1);
    EXPECT_EQ(g.bot->MovingDir, c.after);
  }
}

TEST(BotDirection, BusyFlagsLeaveTheDirectionAlone) {
  for (bool EnemyController::*flag :
       {&EnemyController::comboTimer, &EnemyController::PlayerCombo,
        &EnemyController::stunActive, &EnemyController::PlayerComboStart,
        &EnemyController::endOfMatch}) {
    BotGame g(2);
    g.play();
    g.gc->gameReady = false;
    g.place_bot(2);
    g.place_ball({3, 3, 0});  // would send it right
    g.bot->MovingDir = D::left;
    g.bot->*flag = true;
    g.eng.run_frames(1);
    EXPECT_EQ(g.bot->MovingDir, D::left);
  }
}

// --- Ball-still check ---

TEST(BotBallStill, HalfASecondOfStillnessUnbroken) {
  BotGame g(2);
  g.play();
  g.gc->gameReady = false;
  g.place_ball({0, 3, 0}, kStill);
  g.eng.run_frames(24);  // 0.4 s
  EXPECT_FALSE(g.bot->ballIsNotMoving);
  g.place_ball({0, 3, 0}, kMoving);  // a nudge
  g.eng.run_frames(1);
  g.place_ball({0, 3, 0}, kStill);
  g.eng.run_frames(29);  // not yet half a second since the nudge
  EXPECT_FALSE(g.bot->ballIsNotMoving);
  g.eng.run_frames(2);
  EXPECT_TRUE(g.bot->ballIsNotMoving);
  g.eng.run_frames(1);
  EXPECT_EQ(g.bot->MovingDir, D::left) << "a still ball ahead draws the bot";
  g.place_ball({0, 3, 0}, kMoving);
  g.eng.run_frames(1);
  EXPECT_FALSE(g.bot->ballIsNotMoving) << "false in the first moving frame";
}

TEST(BotBallStill, ARollingLeftBallCountsARollingRightOneDoesNot) {
  struct Case {
    engine::Vec3 v;
    bool still;
  } cases[] = {{{-3, 0, 0}, true}, {{0.02f, 0, 0}, true}, {{0.03f, 0, 0}, false},
               {{-3, 0.001f, 0}, false}};
  for (const Case& c : cases) {
    BotGame g(2);
    g.play();
    g.gc->gameReady = false;
    g.ball->set_drag(0);  // keep the speed exactly as given
    g.place_ball({5, 3, 0}, c.v);
    g.eng.run_frames(31);
    EXPECT_EQ(g.bot->ballIsNotMoving, c.still) << c.v.x << ", " << c.v.y;
  }
}

TEST(BotBallStill, AStillBallDrawsTheWalkingBotToIt) {
  BotGame g(2);
  g.play();
  g.place_player(-6);
  g.place_bot(3);
  g.bot->MovingDir = D::right;  // walking away from the ball, toward its own goal
  g.place_ball({-1, -1.4f, 0});  // on the turf
  g.ball->set_use_gravity(true);
  g.run_steps(5);
  g.ball->sleep();  // at rest
  g.eng.run_frames(40);
  float x = g.bot_x();
  EXPECT_TRUE(g.bot->ballIsNotMoving);
  EXPECT_EQ(g.bot->MovingDir, D::left);
  g.eng.run_frames(10);
  EXPECT_LT(g.bot_x(), x - 0.5f);
}

// --- The busy rule during the player's super combo ---

TEST(BotBusy, DuringThePlayersComboItRetreatsToSixAndWaits) {
  BotGame g(2);
  g.play();
  g.place_bot(4);
  g.place_ball({-6, 3, 0}, kMoving);
  EnemyController& bot = *g.bot;
  bot.PlayerComboStart = true;
  bot.canShoot = true;  // would shoot if it were not busy
  bot.MovingDir = D::left;
  int frames = 0;
  float last = g.bot_x();
  while (g.bot_x() <= 6 && frames < 200) {
    g.eng.run_frame();
    ++frames;
    // The step chosen the frame before may still be taken once: never more than that.
    ASSERT_GE(g.bot_x(), last - bot.moveSpeed - 0.01f) << "never forward";
    last = g.bot_x();
  }
  ASSERT_GT(g.bot_x(), 6);
  EXPECT_LT(g.bot_x(), 6 + 2 * bot.moveSpeed);
  g.eng.run_frames(30);
  EXPECT_EQ(bot.MovingDir, D::none);
  EXPECT_NEAR(g.bot_x(), last, 2 * bot.moveSpeed);
  EXPECT_EQ(g.count_trace("\"by\":\"bot\""), 0) << "no strike while busy";

  // Stunned meanwhile: it stands, wherever it is.
  g.place_bot(3);
  bot.stunActive = true;
  g.eng.run_frames(2);
  float x = g.bot_x();
  g.eng.run_frames(20);
  EXPECT_EQ(bot.MovingDir, D::none);
  EXPECT_NEAR(g.bot_x(), x, 1e-3f);
}

TEST(BotBusy, AfterAGoalTheBotStands) {
  BotGame g(2);
  g.play();
  g.place_bot(2);
  g.place_ball({-6, 3, 0}, kMoving);
  g.bot->endOfMatch = true;
  g.bot->MovingDir = D::right;
  g.eng.run_frames(2);
  float x = g.bot_x();
  g.eng.run_frames(20);
  EXPECT_EQ(g.bot->MovingDir, D::none);
  EXPECT_NEAR(g.bot_x(), x, 1e-3f);
}

// --- The plain combo ---

// The bot stands on the turf at `x`, the ball lies against the toe of its shoe and is in the
// shot zone; nothing has been decided yet.
void ball_at_the_shoe(BotGame& g, float bot_x) {
  g.play();
  g.place_player(-6);
  g.place_bot(bot_x);
  g.bot->MovingDir = D::none;
  g.bot->comboTimer = true;  // quiet while the bot settles
  g.place_ball({-9, 3.5f, 0});
  g.eng.run_frames(20);
  g.bot->comboTimer = false;
  g.bot->MovingDir = D::none;
  g.ball->set_use_gravity(true);
  g.place_ball({g.bot_x() - 1.2f, -1.4f, 0});
  g.bot->canShoot = true;
}

TEST(BotPlainCombo, KickUpThenJumpAndStepsThenWalkRight) {
  BotGame g(2, [](engine::Scene& s, EnemyController&) {
    // Only what the test arms: entering the shot zone arms nothing more.
    s.for_each_component<TriggerManagerBot>([](TriggerManagerBot& z) { z.shootChance = 1; });
  });
  ball_at_the_shoe(g, 1);
  EnemyController& bot = *g.bot;
  bot.canCombo = true;
  g.eng.run_frames(1);  // frame 0 of the combo
  EXPECT_TRUE(bot.comboTimer);
  EXPECT_FALSE(bot.canCombo);
  EXPECT_EQ(bot.MovingDir, D::none);
  EXPECT_EQ(g.count_trace("\"by\":\"bot\",\"kind\":\"kickup\""), 1);
  EXPECT_FALSE(g.ball->is_kinematic());
  g.run_steps(1);
  EXPECT_NEAR(g.ball->velocity().y, bot.kickPower * 0.02f - 9.81f * 0.02f, 0.05f);
  // The kicked-up ball is taken away, so that coming down it does not nudge the bot while the
  // steps below are counted.
  g.place_ball({6, -1.4f, 0});

  // Standing still for a second.
  float x0 = g.bot_x();
  g.eng.run_frames(58);  // frame 59
  EXPECT_TRUE(bot.canJump);
  EXPECT_NEAR(g.bot_x(), x0, 0.05f);
  g.eng.run_frames(1);  // frame 60: the jump and the first step
  EXPECT_FALSE(bot.canJump);
  g.eng.run_frames(14);
  float stepped = (x0 - g.bot_x()) / bot.moveSpeed;
  EXPECT_GE(stepped, 7.9f);
  EXPECT_LE(stepped, 12.1f);
  EXPECT_NEAR(stepped, std::round(stepped), 0.2f);
  EXPECT_TRUE(bot.comboTimer);

  g.eng.run_frames(45);  // frame 119
  EXPECT_TRUE(bot.comboTimer);
  g.eng.run_frames(1);  // frame 120
  EXPECT_FALSE(bot.comboTimer);
  EXPECT_EQ(bot.MovingDir, D::right);
}

TEST(BotPlainCombo, NeedsTheBotWellAheadOfThePlayerAndShortOfFour) {
  // The player's place is given from the bot's.
  struct Case {
    float bot_x, player_behind;
    bool combo;
  } cases[] = {{1, 7, true}, {1, 2.05f, true}, {1, 1.95f, false}, {1, 0, false},
               {3.9f, 7, true}, {4.05f, 7, false}};
  for (const Case& c : cases) {
    BotGame g(2, [](engine::Scene& s, EnemyController&) {
      s.for_each_component<TriggerManagerBot>([](TriggerManagerBot& z) { z.shootChance = 1; });
    });
    ball_at_the_shoe(g, c.bot_x);
    g.place_player(g.bot_x() - c.player_behind);
    g.bot->canCombo = true;
    g.eng.run_frames(1);
    SCOPED_TRACE(c.bot_x);
    SCOPED_TRACE(c.player_behind);
    EXPECT_EQ(g.bot->comboTimer, c.combo);
    // Without the combo the bot shoots instead.
    EXPECT_EQ(g.count_trace("\"kind\":\"shoot\""), c.combo ? 0 : 1);
    EXPECT_EQ(g.bot->comboAfterShoot, c.combo);
  }
}

TEST(BotPlainCombo, ArmedWhileAComboRunsWaitsForItsEnd) {
  BotGame g(2, [](engine::Scene& s, EnemyController&) {
    s.for_each_component<TriggerManagerBot>([](TriggerManagerBot& z) { z.shootChance = 1; });
  });
  ball_at_the_shoe(g, 1);
  EnemyController& bot = *g.bot;
  bot.comboTimer = true;  // a combo is running
  bot.canCombo = true;
  g.eng.run_frames(10);
  EXPECT_TRUE(bot.canCombo) << "still armed";
  EXPECT_TRUE(bot.canShoot);
  EXPECT_EQ(g.count_trace("\"by\":\"bot\""), 0);
  // The ball leaves the shot zone: everything it armed is dropped.
  g.place_ball({-6, 3, 0});
  g.ball->set_use_gravity(false);
  g.run_steps(2);
  EXPECT_FALSE(bot.canShoot);
  EXPECT_FALSE(bot.canCombo);
  EXPECT_FALSE(bot.CanSuperCombo);
}

}  // namespace

namespace {

// Paused (or waiting behind the tutorial card), the per-frame step still runs every frame while
// no game time passes: the bot's counters and timers must not pile up meanwhile.
TEST(BotPause, TimersDoNotPileUpWhileTheGameStandsStill) {
  BotGame g(2, [](engine::Scene& s, EnemyController&) {
    s.for_each_component<TriggerManagerBot>([](TriggerManagerBot& z) { z.shootChance = 1; });
  });
  ball_at_the_shoe(g, 1);  // still, and in the shot zone
  g.eng.run_frames(3);
  ASSERT_GE(g.count_trace("\"kind\":\"shoot\""), 1);
  g.place_ball({g.bot_x() - 1.2f, -1.4f, 0});
  g.ball->sleep();
  g.pause->PauseGame();
  g.eng.run_frames(2);
  size_t before = g.eng.scene().scheduler().size();
  g.eng.run_frames(600);  // ten seconds of frames, no game time
  EXPECT_LE(g.eng.scene().scheduler().size(), before + 2);
  EXPECT_LE(g.bot->running_routines("startCountingBallMovent"), 31);
  EXPECT_FALSE(g.bot->comboAfterShoot);

  // Time runs again: the ball is found still half a second later, and the shot's timers end.
  g.pause->UnPauseGame();
  g.eng.run_frames(1);
  g.bot->canShoot = false;  // no more attempts
  g.eng.run_frames(31);
  EXPECT_TRUE(g.bot->ballIsNotMoving);
  EXPECT_TRUE(g.bot->comboAfterShoot);
}

}  // namespace
