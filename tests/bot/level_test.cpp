// The bot's levels: the stored "BotLevel" picks one set of the bot's tuning, and the level's
// own handles (a zone's reaction time, the wait between headers, how long a walking direction
// holds before the bot turns round) do what they say.
#include <gtest/gtest.h>

#include <iterator>
#include <optional>

#include "bot_fixture.h"
#include "support/temp_dir.h"

namespace {

using D = Direction2Move;
namespace tb = tuning::bot;

// The Game scene built with stored settings in a file of their own, holding `level` if given.
struct LevelGame {
  test_support::TempDir dir;
  std::optional<BotGame> game;

  explicit LevelGame(std::optional<int> level, BotGame::Tweak tweak = {}) {
    engine::EngineConfig config;
    config.settings_path = dir.file("settings.ini");
    if (level) {
      engine::Engine writer(config);
      writer.log().set_echo(false);
      writer.settings().set_int(keys::BotLevel, *level);
    }
    game.emplace(3, std::move(tweak), config);
  }
};

// A new settings file (no level stored) plays Easy: a newcomer's first match is one a new player
// can win. An unknown stored level reads as Easy too.
TEST(BotLevel, TheStoredLevelPicksItsTuningAndAnythingElseIsEasy) {
  ASSERT_EQ(std::size(tb::kLevels), 4u);
  struct Case {
    std::optional<int> stored;
    int level;
  };
  const Case cases[] = {{std::nullopt, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {-1, 0},
                        {1000, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
    LevelGame lg(c.stored);
    BotGame& g = *lg.game;
    const tb::Level& want = tb::kLevels[c.level];
    EnemyController& bot = *g.bot;
    EXPECT_FLOAT_EQ(bot.moveSpeed, want.moveSpeed);
    EXPECT_FLOAT_EQ(bot.shootPower, want.shootPower);
    EXPECT_FLOAT_EQ(bot.kickPower, want.kickPower);
    EXPECT_FLOAT_EQ(bot.shotReadySeconds, want.shotReady);
    EXPECT_FLOAT_EQ(bot.kickReadySeconds, want.kickReady);
    EXPECT_FLOAT_EQ(bot.afterShotSeconds, want.afterShot);
    EXPECT_FLOAT_EQ(bot.comboReadySeconds, want.comboReady);
    EXPECT_FLOAT_EQ(bot.strikeGapSeconds, want.strikeGap);
    EXPECT_FLOAT_EQ(bot.turnHoldSeconds, want.turnHold);
    EXPECT_FLOAT_EQ(bot.headerSpread, want.headerSpread);
    EXPECT_FLOAT_EQ(bot.shotSpread, want.shotSpread);
    EXPECT_FLOAT_EQ(bot.comboSpread, want.comboSpread);
    EXPECT_FLOAT_EQ(bot.kickoffHoldMin, want.kickoffHoldMin);
    EXPECT_FLOAT_EQ(bot.kickoffHoldMax, want.kickoffHoldMax);
    EXPECT_FLOAT_EQ(bot.kickoffSpotMin, want.kickoffSpotMin);
    EXPECT_FLOAT_EQ(bot.kickoffSpotMax, want.kickoffSpotMax);
    EXPECT_FLOAT_EQ(bot.openingHoldMin, want.openingHoldMin);
    EXPECT_FLOAT_EQ(bot.openingHoldMax, want.openingHoldMax);
    EXPECT_FLOAT_EQ(bot.openingSpotMin, want.openingSpotMin);
    EXPECT_FLOAT_EQ(bot.openingSpotMax, want.openingSpotMax);
    EXPECT_FLOAT_EQ(bot.openingNear, want.openingNear);
    EXPECT_FLOAT_EQ(bot.pressGapMin, want.pressGapMin);
    EXPECT_FLOAT_EQ(bot.pressGapMax, want.pressGapMax);
    EXPECT_FLOAT_EQ(bot.attackChance, want.attackChance);
    EXPECT_FLOAT_EQ(bot.attackSeconds, want.attackSeconds);
    EXPECT_FLOAT_EQ(bot.lateLevelSeconds, want.lateLevelSeconds);
    TriggerManagerBot& lob = *g.zone(TriggerType::LobCounter);
    EXPECT_FLOAT_EQ(lob.LobShootChance, want.lobShootChance);
    EXPECT_FLOAT_EQ(lob.LobComboChance, want.lobComboChance);
    TriggerManagerBot& shoot = *g.zone(TriggerType::ShootTrigger);
    EXPECT_FLOAT_EQ(shoot.shootChance, want.shootChance);
    EXPECT_FLOAT_EQ(shoot.superComboChance, want.superComboChance);
    EXPECT_FLOAT_EQ(shoot.reactionSeconds, want.reaction);
    TriggerManagerBot& head = *g.zone(TriggerType::HeadKickTrigger);
    EXPECT_FLOAT_EQ(head.object().get_component<engine::SphereCollider>()->radius,
                    want.headZoneRadius);
    engine::Vec3 at = head.object().transform().position() - bot.transform().position();
    EXPECT_NEAR(at.x, want.headZoneCenter.x, 1e-4);
    EXPECT_NEAR(at.y, want.headZoneCenter.y, 1e-4);
    EXPECT_EQ(g.eng.settings().get_int(keys::BotLevel, -7), c.stored.value_or(-7))
        << "reading the level stores nothing";
  }
}

// The levels differ, and each is harder than the one below it in how quickly the bot acts.
TEST(BotLevel, LevelsRiseInQuicknessAndReach) {
  for (size_t i = 1; i < std::size(tb::kLevels); ++i) {
    SCOPED_TRACE(i);
    const tb::Level& lo = tb::kLevels[i - 1];
    const tb::Level& hi = tb::kLevels[i];
    EXPECT_LE(hi.reaction, lo.reaction);
    EXPECT_GE(hi.moveSpeed, lo.moveSpeed);
    EXPECT_GE(hi.headZoneRadius, lo.headZoneRadius);
    EXPECT_TRUE(hi.reaction < lo.reaction || hi.moveSpeed > lo.moveSpeed ||
                hi.headZoneRadius > lo.headZoneRadius || hi.lobShootChance < lo.lobShootChance)
        << "two levels alike";
  }
}

// The bot standing at x = 2, quiet, the ball far away.
void quiet_bot(BotGame& g) {
  g.play();
  g.place_player(-6);
  g.place_bot(2);
  g.bot->MovingDir = D::none;
  g.bot->comboTimer = true;
  g.place_ball({-9, 3.5f, 0});
  g.eng.run_frames(20);
  g.bot->comboTimer = false;
}

int headers(const BotGame& g) { return g.count_trace("\"kind\":\"header\""); }

TEST(BotLevel, AZoneWithAReactionTimeActsThatMuchLaterAndOnlyOnABallStillInside) {
  struct Case {
    const char* what;
    int leave_after;  // frames after the entry at which the ball leaves; -1 stays
    int headers_after_12_frames;
  };
  const Case cases[] = {
      {"stays: headed after the reaction time", -1, 1},
      {"leaves before the bot has seen it: nothing", 3, 0},
      {"leaves and comes back: one header, late, for the second entry", 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BotGame g(4, [](engine::Scene& s, EnemyController& bot) {
      bot.strikeGapSeconds = 0;
      s.for_each_component<TriggerManagerBot>([](TriggerManagerBot& z) {
        z.reactionSeconds = 0.1f;  // six frames
      });
    });
    quiet_bot(g);
    g.ball->set_kinematic(true);  // it stays where the test has it
    TriggerManagerBot& head = *g.zone(TriggerType::HeadKickTrigger);
    head.on_trigger_enter(*g.ball_object);
    int first_header_frame = -1;
    for (int f = 1; f <= 12; ++f) {
      if (f == c.leave_after) head.on_trigger_exit(*g.ball_object);
      if (c.leave_after > 0 && f == c.leave_after + 1 && c.headers_after_12_frames > 0)
        head.on_trigger_enter(*g.ball_object);
      g.eng.run_frame();
      if (first_header_frame < 0 && headers(g) > 0) first_header_frame = f;
    }
    EXPECT_EQ(headers(g), c.headers_after_12_frames);
    if (c.leave_after < 0) {
      EXPECT_EQ(first_header_frame, 6) << "not before the bot has had time to see it";
    }
  }
}

TEST(BotLevel, TheStunZoneDoesNotWaitForTheReaction) {
  BotGame g(4, [](engine::Scene& s, EnemyController&) {
    s.for_each_component<TriggerManagerBot>([](TriggerManagerBot& z) { z.reactionSeconds = 1; });
  });
  quiet_bot(g);
  g.bot->PlayerCombo = true;
  g.zone(TriggerType::StunTrigger)->on_trigger_enter(*g.ball_object);
  EXPECT_TRUE(g.bot->stunActive);
}

TEST(BotLevel, HeadersComeNoCloserTogetherThanTheLevelAllows) {
  struct Case {
    float ready;
    int gap_frames;
    int headers;
  };
  // Two entries of the ball: the second is headed only when the wait is over.
  const Case cases[] = {{0, 2, 2}, {0.3f, 6, 1}, {0.3f, 17, 1}, {0.3f, 19, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.ready << " s, " << c.gap_frames << " frames");
    BotGame g(4, [ready = c.ready](engine::Scene&, EnemyController& bot) {
      bot.strikeGapSeconds = ready;
    });
    quiet_bot(g);
    TriggerManagerBot& head = *g.zone(TriggerType::HeadKickTrigger);
    g.ball->set_kinematic(true);
    head.on_trigger_enter(*g.ball_object);
    head.on_trigger_exit(*g.ball_object);
    g.eng.run_frames(c.gap_frames);
    head.on_trigger_enter(*g.ball_object);
    EXPECT_EQ(headers(g), c.headers);
  }
}

// Every strike waits for the gap after the bot's last strike, whatever the two were: a ball at
// the head and the shoe at once was headed and then shot or kicked up a few frames later.
TEST(BotLevel, NoStrikeComesSoonerThanTheGapAfterTheLastOne) {
  using Strike = void (EnemyController::*)();
  struct Case {
    const char* first_kind;
    Strike first;
    const char* second_kind;
    Strike second;
  };
  const Case cases[] = {
      {"shoot", &EnemyController::shoot, "header", &EnemyController::HeadKick},
      {"header", &EnemyController::HeadKick, "shoot", &EnemyController::shoot},
      {"header", &EnemyController::HeadKick, "kickup", &EnemyController::kickInAir},
      {"kickup", &EnemyController::kickInAir, "shoot", &EnemyController::shoot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.first_kind << " then " << c.second_kind);
    BotGame g(4, [](engine::Scene&, EnemyController& bot) {
      bot.strikeGapSeconds = 0.35f;
      bot.shotReadySeconds = 0;
    });
    quiet_bot(g);
    g.ball->set_kinematic(true);
    g.bot->canShoot = true;  // the ball at the shoe (for the shot and the kick-up)
    g.bot->comboTimer = true;  // the bot's own logic strikes nothing meanwhile
    auto count = [&](const char* kind) {
      return g.count_trace(std::string("\"kind\":\"") + kind + "\"");
    };
    (g.bot->*c.first)();
    ASSERT_EQ(count(c.first_kind), 1);
    (g.bot->*c.second)();
    EXPECT_EQ(count(c.second_kind), 0) << "in the same frame";
    g.eng.run_frames(20);  // a third of a second
    (g.bot->*c.second)();
    EXPECT_EQ(count(c.second_kind), 0) << "a third of a second later";
    g.eng.run_frames(1);
    (g.bot->*c.second)();
    EXPECT_EQ(count(c.second_kind), 1) << "once the gap is over";
  }
}

// After a bot goal the lob counter leaves the thrown-in ball alone until the bot has had it.
// Its header zone mostly heads that ball away before it touches the body: a strike counts as
// having had it, so the lob defence is back at once.
TEST(BotLevel, AfterABotGoalTheLobDefenceIsBackOnceTheBotHasStruckTheBall) {
  BotGame g(4, [](engine::Scene& s, EnemyController&) {
    s.for_each_component<TriggerManagerBot>([](TriggerManagerBot& z) { z.LobShootChance = 0; });
  });
  quiet_bot(g);
  EnemyController& bot = *g.bot;
  bot.startOfMatch = true;
  TriggerManagerBot& lob = *g.zone(TriggerType::LobCounter);
  lob.BallGoingRight = true;
  lob.on_trigger_enter(*g.ball_object);
  EXPECT_TRUE(bot.canJump) << "the kick-off ball is ignored";
  lob.on_trigger_exit(*g.ball_object);
  g.ball->set_kinematic(true);
  bot.HeadKick();
  EXPECT_FALSE(bot.startOfMatch);
  g.eng.run_frames(1);
  lob.BallGoingRight = true;
  lob.on_trigger_enter(*g.ball_object);
  EXPECT_FALSE(bot.canJump) << "it jumps at the next lob";
}

// A ball sitting on the bot's head, right above its middle: each frame the rules would answer
// the other way (behind the bot: go right; then, with the ball lying still on the head and now
// ahead: go left), and the bot would shuffle under it. With a hold it keeps each way a while.
TEST(BotLevel, ADirectionHoldsItsTimeBeforeTheBotTurnsRound) {
  for (float hold : {0.0f, 0.25f}) {
    SCOPED_TRACE(hold);
    BotGame g(5, [hold](engine::Scene&, EnemyController& bot) { bot.turnHoldSeconds = hold; });
    g.play();
    g.place_player(-6);
    g.place_bot(2);
    g.bot->MovingDir = D::left;
    g.bot->ballIsNotMoving = true;
    int reversals = 0;
    D last = g.bot->MovingDir;
    for (int f = 0; f < 60; ++f) {
      // The ball follows the bot's head, a hair to the side it last walked from.
      // (Above the header's reach, so that it lies still.)
      float x = g.bot_x() + (g.bot->MovingDir == D::left ? 0.01f : -0.01f);
      g.place_ball({x, 1.5f, 0});
      g.bot->ballIsNotMoving = true;
      g.eng.run_frame();
      if (g.bot->MovingDir != last) ++reversals;
      last = g.bot->MovingDir;
    }
    if (hold == 0) {
      EXPECT_GT(reversals, 40) << "the rules alone flip every frame";
    } else {
      EXPECT_LE(reversals, 5) << "at most one turn each quarter second";
      EXPECT_GE(reversals, 3) << "but it does still turn";
    }
  }
}

}  // namespace
