// The bot's four zones: where they sit in the Game scene, what each does when the ball comes in,
// and the chance tests that vary the reactions.
#include <gtest/gtest.h>

#include "bot_fixture.h"

namespace {

using D = Direction2Move;

// The bot standing at x = 2, quiet; the ball floats far away.
void standing_bot(BotGame& g) {
  g.play();
  g.place_player(-6);
  g.place_bot(2);
  // Clearing the direction leaves the bot standing still at the start, so distances worked out
  // from its x do not drift as it settles.
  g.bot->MovingDir = D::none;
  // Held true through the twenty settling frames and cleared last: the bot does not act on the
  // ball while it is set. Tests that need the bot quiet for longer set it again themselves.
  g.bot->comboTimer = true;
  g.place_ball({-9, 3.5f, 0});
  g.eng.run_frames(20);
  g.bot->comboTimer = false;
}

// --- Chances ---

struct ShootArmCase {
  // Both chances work upside down: a draw passes by beating the value, so 0 lets it through and 1
  // blocks it. The first decides whether a combo is armed at all, the second whether that combo is
  // the super one.
  float shoot_chance, super_chance;
  int plain, super_combo;  // out of 100 entries
};

TEST(BotZones, ShotZoneChancesAtTheirEnds) {
  const ShootArmCase cases[] = {
      {1, 0, 0, 0},     // a chance of 1 never passes: never a combo
      {0, 1, 100, 0},   // always armed, never the super combo
      {0, 0, 0, 100},   // always the super combo
  };
  for (const ShootArmCase& c : cases) {
    BotGame g(7);
    standing_bot(g);
    // A reference to the zone inside this game, so the chances set through it last only until the
    // next case builds a new BotGame.
    TriggerManagerBot& zone = *g.zone(TriggerType::ShootTrigger);
    zone.shootChance = c.shoot_chance;
    zone.superComboChance = c.super_chance;
    int plain = 0, super_combo = 0;
    for (int i = 0; i < 100; ++i) {
      // Cleared before each entry, because a flag left from an earlier one would be counted again.
      g.bot->canCombo = g.bot->CanSuperCombo = g.bot->canShoot = false;
      // The handler is called directly, without physics, which gives exactly one entry per pass
      // and does not depend on where the ball is.
      zone.on_trigger_enter(*g.ball_object);
      // The shot is armed whatever the draws say; even the first row, which yields no combo, must
      // set this flag.
      EXPECT_TRUE(g.bot->canShoot);
      plain += g.bot->canCombo;
      super_combo += g.bot->CanSuperCombo;
    }
    EXPECT_EQ(plain, c.plain) << c.shoot_chance << " " << c.super_chance;
    EXPECT_EQ(super_combo, c.super_combo) << c.shoot_chance << " " << c.super_chance;
  }
}

TEST(BotZones, ShotZoneDefaultsArmEachComboAQuarterOfTheTime) {
  BotGame g(7);
  standing_bot(g);
  TriggerManagerBot& zone = *g.zone(TriggerType::ShootTrigger);
  int plain = 0, super_combo = 0;
  for (int i = 0; i < 2000; ++i) {
    g.bot->canCombo = g.bot->CanSuperCombo = false;
    zone.on_trigger_enter(*g.ball_object);
    plain += g.bot->canCombo;
    super_combo += g.bot->CanSuperCombo;
  }
  // With 2000 entries about 500 are expected, and the tolerance accepts 420 to 580. The standard
  // deviation is near 19, so this leaves about four of them on either side.
  EXPECT_NEAR(plain / 2000.0, 0.25, 0.04);
  EXPECT_NEAR(super_combo / 2000.0, 0.25, 0.04);
}

struct LobCase {
  const char* what;
  // As with the shot zone, 1 blocks and 0 lets through. The combo chance is consulted only when
  // player_combo is set, which is why the last two rows share their chances but expect 50 jumps
  // and none.
  float lob_combo, lob_shoot;
  bool player_combo;
  int jumps;  // out of 50 entries
};

TEST(BotZones, LobCounterChancesAtTheirEnds) {
  const LobCase cases[] = {
      {"both chances 1: never", 1, 1, true, 0},
      {"shot chance 0: always", 1, 0, false, 50},
      {"combo chance 0 while the player's combo ball flies: always", 0, 1, true, 50},
      {"combo chance 0 counts only during the player's combo", 0, 1, false, 0},
  };
  for (const LobCase& c : cases) {
    SCOPED_TRACE(c.what);
    BotGame g(7);
    standing_bot(g);
    TriggerManagerBot& zone = *g.zone(TriggerType::LobCounter);
    zone.LobComboChance = c.lob_combo;
    zone.LobShootChance = c.lob_shoot;
    g.bot->PlayerCombo = c.player_combo;
    g.place_ball({-6, 3, 0}, {3, 0, 0});  // going right
    // The zone works out the ball's direction during a frame, so one has to run after the ball is
    // placed. The assertion below keeps the rows that expect no jump from passing merely because
    // the direction was not noticed.
    g.eng.run_frames(1);
    ASSERT_TRUE(zone.BallGoingRight);
    int jumps = 0;
    for (int i = 0; i < 50; ++i) {
      // A jump clears canJump. No frame runs inside this loop, so nothing would restore it and
      // later entries could not count.
      g.bot->canJump = true;
      zone.on_trigger_enter(*g.ball_object);
      jumps += !g.bot->canJump;
    }
    EXPECT_EQ(jumps, c.jumps);
  }
}

TEST(BotZones, LobCounterIgnoresBallsNotGoingRightAndTheKickOffBallAfterABotGoal) {
  struct Case {
    const char* what;
    engine::Vec3 v;
    bool start_of_match, combo, stunned;
  } cases[] = {{"going left", {-3, 0, 0}, false, false, false},
               {"standing still", {0, 0, 0}, false, false, false},
               {"after the bot's goal, before it touched the bot", {3, 0, 0}, true, false, false},
               {"during a combo", {3, 0, 0}, false, true, false},
               {"while stunned", {3, 0, 0}, false, false, true}};
  // With a shot chance of 0 and a ball going right the bot jumps on entry, as the test above
  // shows. Each row spoils one of those conditions, so canJump staying true can be put down to
  // that one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BotGame g(7);
    standing_bot(g);
    TriggerManagerBot& zone = *g.zone(TriggerType::LobCounter);
    zone.LobShootChance = 0;
    g.place_ball({-6, 3, 0}, c.v);
    g.eng.run_frames(1);
    // Set after the frame and just before the entry, so the handler sees these values and not what
    // a frame made of them.
    g.bot->startOfMatch = c.start_of_match;
    g.bot->comboTimer = c.combo;
    g.bot->stunActive = c.stunned;
    zone.on_trigger_enter(*g.ball_object);
    EXPECT_TRUE(g.bot->canJump);
  }
}

TEST(BotZones, OnlyTheBallCounts) {
  BotGame g(7);
  standing_bot(g);
  // The stun zone reacts to the ball only during the player's combo. Without this flag the stun
  // check below would hold for the ball too.
  g.bot->PlayerCombo = true;
  engine::Object& player = g.player->object();
  for (TriggerType t : {TriggerType::LobCounter, TriggerType::HeadKickTrigger,
                        TriggerType::ShootTrigger, TriggerType::StunTrigger}) {
    g.zone(t)->LobShootChance = 0;
    g.zone(t)->on_trigger_enter(player);
  }
  EXPECT_FALSE(g.bot->canShoot);
  EXPECT_FALSE(g.bot->stunActive);
  EXPECT_TRUE(g.bot->canJump);
  EXPECT_EQ(g.count_trace("\"by\":\"bot\""), 0);
  // Set by hand so that the exit has something to clear; the ball leaving would clear it.
  g.bot->canShoot = true;
  g.zone(TriggerType::ShootTrigger)->on_trigger_exit(player);
  EXPECT_TRUE(g.bot->canShoot);
}

// --- The zones in the scene, entered by the ball under physics ---

TEST(BotZones, TheBallAgainstTheShoeArmsTheShotAndLeavingDisarms) {
  BotGame g(7, [](engine::Scene& s, EnemyController&) {
    // With 0 the first draw passes, so the entry is sure to arm a combo. Which of the two remains
    // open, hence the "or" in the check below.
    s.for_each_component<TriggerManagerBot>([](TriggerManagerBot& z) { z.shootChance = 0; });
  });
  standing_bot(g);
  EnemyController& bot = *g.bot;
  bot.comboTimer = true;  // arm, but do not act
  // standing_bot leaves the ball floating, so gravity has to be switched on for it to rest or
  // fall.
  g.ball->set_use_gravity(true);
  g.place_ball({g.bot_x() - 1.25f, -1.4f, 0});  // resting against the toe
  g.run_steps(1);
  EXPECT_TRUE(bot.canShoot);
  EXPECT_TRUE(bot.canCombo || bot.CanSuperCombo);
  // Far enough to the left to be outside the zone; the next step reports the exit, which drops
  // both combo flags along with the shot.
  g.place_ball({g.bot_x() - 4, -1.4f, 0});
  g.run_steps(1);
  EXPECT_FALSE(bot.canShoot);
  EXPECT_FALSE(bot.canCombo);
  EXPECT_FALSE(bot.CanSuperCombo);
}

TEST(BotZones, ABallDroppingOntoTheFaceIsHeadedBack) {
  BotGame g(7);
  standing_bot(g);
  g.ball->set_use_gravity(true);
  // Just in front of and above the head, falling.
  engine::Vec3 head = g.bot->transform().position() + engine::Vec3{-0.6f, 1.6f, 0};
  g.place_ball(head, {0, -3, 0});
  int frames = 0;
  // Stops at the first header. The cap of 30 frames turns a missed ball into a failed assertion
  // instead of an endless loop.
  while (g.count_trace("\"kind\":\"header\"") == 0 && frames < 30) {
    g.eng.run_frame();
    ++frames;
  }
  ASSERT_EQ(g.count_trace("\"kind\":\"header\""), 1);
  g.run_steps(1);
  // The player stands at negative x and the bot at positive x, so a strongly negative velocity
  // means the ball was sent back and did not just drop off the head.
  EXPECT_LT(g.ball->velocity().x, -5) << "back towards the player's goal";
}

TEST(BotZones, ABallFlyingAtTheBotMakesItJump) {
  BotGame g(7, [](engine::Scene& s, EnemyController&) {
    s.for_each_component<TriggerManagerBot>([](TriggerManagerBot& z) { z.LobShootChance = 0; });
  });
  standing_bot(g);
  // A lob on its way to the bot's goal, a little above head height.
  g.place_ball({g.bot_x() - 5, 1.8f, 0}, {7, 0, 0});
  int frames = 0;
  while (g.bot->canJump && frames < 60) {
    g.eng.run_frame();
    ++frames;
  }
  EXPECT_FALSE(g.bot->canJump) << "jumped";
  // Five units at 7 a second take about 0.71 s, some 43 frames at 60 a second. The limit of 40
  // therefore asks for a jump before the ball arrives.
  EXPECT_LT(frames, 40);
}

TEST(BotZones, ThePlayersComboBallStunsTheBotAnOrdinaryBallDoesNot) {
  for (bool player_combo : {false, true}) {
    BotGame g(7);
    standing_bot(g);
    g.bot->comboTimer = true;
    g.bot->PlayerCombo = player_combo;
    // Three units at 8 a second take 0.375 s, about 23 frames at 60 a second, so the 30 frames
    // below cover the hit.
    g.place_ball({g.bot_x() - 3, -1.2f, 0}, {8, 0, 0});
    g.eng.run_frames(30);
    EXPECT_EQ(g.bot->stunActive, player_combo);
    // A count of exactly 1 also shows that one approach stuns once, though more frames follow the
    // hit.
    EXPECT_EQ(g.count_trace("\"who\":\"bot\""), player_combo ? 1 : 0);
  }
}

}  // namespace
