// The player's super combo as the bot sees it: the flags it sets, the jump it causes and the
// stun its ball brings, with the real PlayerController in the Game scene.
#include <gtest/gtest.h>

#include "bot_fixture.h"

namespace {

// The player stands at `player_x` with the ball at its shoe, the bot at `bot_x`, quiet until
// the test lets it decide.
void ball_at_the_players_shoe(BotGame& g, float player_x, float bot_x) {
  g.play();
  g.place_player(player_x);
  g.place_bot(bot_x);
  g.bot->MovingDir = Direction2Move::none;
  g.bot->comboTimer = true;
  g.place_ball({-9, 3.5f, 0});
  g.eng.run_frames(20);
  g.ball->set_use_gravity(true);
  g.place_ball({g.player->transform().position().x + 1.2f, -1.4f, 0});
  g.run_steps(1);
  g.bot->comboTimer = false;
}

TEST(BotAndPlayer, ThePlayersComboSendsTheBotBackMakesItJumpAndItsBallStuns) {
  BotGame g(9);
  ball_at_the_players_shoe(g, 3.2f, 5.8f);
  EnemyController& bot = *g.bot;
  PlayerController& player = *g.player;
  ASSERT_TRUE(player.canShoot);

  player.DoCombo();
  EXPECT_TRUE(bot.PlayerComboStart);
  EXPECT_FALSE(bot.PlayerCombo);
  int frames = 0;
  while (g.count_trace("\"by\":\"player\",\"kind\":\"combo\"") == 0 && frames < 120) {
    g.eng.run_frame();
    ++frames;
  }
  ASSERT_LT(frames, 120) << "the player's combo shot";
  EXPECT_TRUE(bot.PlayerCombo);
  EXPECT_FALSE(bot.canJump) << "the player was past x = 3: the bot jumps to meet the shot";
  EXPECT_GT(g.bot_x(), 6) << "it fell back to its own goal line meanwhile";
  EXPECT_LT(g.bot_x(), 6.2f);
  EXPECT_EQ(bot.MovingDir, Direction2Move::none);
  // No strike decisions meanwhile (the head zone still heads a ball that comes in).
  for (const char* kind : {"shoot", "kickup", "combo"})
    EXPECT_EQ(g.count_trace(std::string("\"by\":\"bot\",\"kind\":\"") + kind), 0) << kind;

  // While the combo ball flies, a ball that comes into the stun zone stuns the bot.
  g.place_ball(bot.transform().position() + engine::Vec3{-2.5f, -0.8f, 0}, {9, 0, 0});
  g.ball->set_use_gravity(false);
  frames = 0;
  while (!bot.stunActive && frames < 30) {
    g.eng.run_frame();
    ++frames;
  }
  ASSERT_TRUE(bot.stunActive);
  EXPECT_EQ(g.count_trace("\"event\":\"stun\",\"who\":\"bot\""), 1);
  g.eng.run_frames(181);
  EXPECT_FALSE(bot.stunActive);
  EXPECT_FALSE(bot.PlayerCombo);
  EXPECT_FALSE(bot.PlayerComboStart);
}

TEST(BotAndPlayer, NoJumpWhenThePlayerCombosFromItsOwnSideOfX3) {
  BotGame g(9);
  ball_at_the_players_shoe(g, 2.5f, 5);
  g.player->DoCombo();
  int frames = 0;
  while (g.count_trace("\"by\":\"player\",\"kind\":\"combo\"") == 0 && frames < 120) {
    g.eng.run_frame();
    ++frames;
  }
  ASSERT_LT(frames, 120);
  EXPECT_TRUE(g.bot->canJump);
}

TEST(BotAndPlayer, WhileTheBotCombosThePlayerCannot) {
  BotGame g(9, [](engine::Scene&, EnemyController& bot) {
    bot.timers.ComboBallKickTimer = 0.5f;
  });
  g.play();
  g.bot->comboTimer = true;
  g.place_player(-2);
  g.place_ball({-9, 3.5f, 0});
  g.eng.run_frames(20);
  g.ball->set_use_gravity(true);
  g.place_ball({g.player->transform().position().x + 1.2f, -1.4f, 0});
  g.run_steps(1);
  ASSERT_TRUE(g.player->canShoot);
  g.player->DoCombo();
  EXPECT_FALSE(g.bot->PlayerComboStart);
  EXPECT_FALSE(g.player->comboTime);
}

}  // namespace

// The player's super combo lifts the ball 1.5 in front of it, up through whatever stands there.
// With the bot standing right there, the rise (up to 40 units a second) used to launch it across
// the pitch, into its own goal; now the bot is only shoved out of the way.
TEST(BotAndPlayer, TheComboLiftShovesABotInTheWayAsideWithoutLaunchingIt) {
  struct Case {
    const char* what;
    float bot_dx, bot_y;  // the bot's root from the player's, and its height
  };
  const Case cases[] = {{"the bot where the ball is lifted", 1.5f, -0.7f},
                        {"the bot's head against the player's", 1.7f, -0.7f},
                        {"the bot over the player's shoe, between it and the ball", 0.9f, -0.1f},
                        {"the bot half over the ball", 1.2f, -0.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BotGame g(9);
    ball_at_the_players_shoe(g, 0, 6);
    g.place_bot(c.bot_dx, c.bot_y);
    g.run_steps(1);
    ASSERT_TRUE(g.player->canShoot);
    g.player->DoCombo();
    float fastest = 0, start_x = g.bot_x();
    for (int f = 0; f < 150; ++f) {
      g.eng.run_frame();
      engine::RigidBody* body = g.bot->enemyRB.get();
      fastest = std::max(fastest, body->velocity().length());
      ASSERT_LT(std::fabs(g.bot_x()), tuning::world::kWallX);
    }
    EXPECT_LT(fastest, tuning::world::kCharacterMaxSpeed + 0.5f);
    EXPECT_LT(std::fabs(g.bot_x() - start_x), 3) << "not across the pitch";
  }
}
