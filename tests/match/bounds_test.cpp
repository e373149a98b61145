// The side walls hold whatever moves things directly: walking goes on while the game is paused,
// with no physics step to push back, and the super combo places the ball in front of its
// character.
#include "game_fixture.h"

using match_test::Game;

TEST(PitchBounds, CharactersWalkingWhilePausedStayInsideTheWalls) {
  Game g;
  g.kick_off();
  auto* player = g.eng.scene().find_component<PlayerController>();
  auto* bot = g.eng.scene().find_component<EnemyController>();
  ASSERT_TRUE(player && bot);
  g.pause().PauseGame();
  // Five seconds of frames while paused: the player's walking direction keeps it walking right,
  // and the joystick would step it too; the bot walks on by its own rules.
  for (int i = 0; i < 300; ++i) {
    player->moveRight();
    g.frames(1);
  }
  g.pause().UnPauseGame();
  g.seconds(3);
  for (engine::Object* o : {&player->object(), &bot->object(), &g.ball().object()}) {
    engine::Vec3 p = o->transform().position();
    EXPECT_LT(std::fabs(p.x), tuning::world::kWallX) << o->name();
    EXPECT_GT(p.y, tuning::world::kFieldTop - 0.5f) << o->name() << " fell out of the pitch";
  }
}

TEST(PitchBounds, ABallPlacedInsideAWallIsBroughtBackBeforeTheNextStep) {
  Game g;
  g.kick_off();
  engine::Object& ball = g.ball().object();
  ball.transform().set_position({tuning::world::kWallX + 0.3f, 1, 0});
  g.frames(3);
  EXPECT_LE(ball.transform().position().x, tuning::world::kWallX - tuning::world::kBallRadius + 1e-4f);
  EXPECT_GT(ball.transform().position().y, tuning::world::kFieldTop);
}
