// The side walls hold whatever moves things directly: walking goes on while the game is paused,
// with no physics step to push back, and the super combo places the ball in front of its
// character.
#include <algorithm>
#include <cmath>

#include "game_fixture.h"
#include "support/soak.h"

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

TEST(PitchBounds, ABallPlacedInsideAWallOrTheCeilingIsBroughtBackBeforeTheNextStep) {
  namespace tw = tuning::world;
  const engine::Vec3 places[] = {{tw::kWallX + 0.3f, 1, 0}, {-tw::kWallX - 0.3f, 1, 0},
                                 {0, tw::kCeilingY + 0.1f, 0}};
  for (engine::Vec3 at : places) {
    SCOPED_TRACE(::testing::Message() << at.x << ", " << at.y);
    Game g;
    g.kick_off();
    engine::Object& ball = g.ball().object();
    ball.transform().set_position(at);
    g.frames(3);
    engine::Vec3 p = ball.transform().position();
    EXPECT_LE(std::fabs(p.x), tw::kWallX - tw::kBallRadius + 1e-4f);
    EXPECT_GT(p.y, tw::kFieldTop);
    EXPECT_LE(p.y, tw::kCeilingY - tw::kBallRadius + tw::kBallSink + 1e-4f);
  }
}

// A ball caught under a character's shoe or head carries the body's whole weight: it must not
// sink into the turf (it used to, by more than half its height), and it squeezes out from under.
TEST(PitchBounds, ABallUnderACharacterIsNotPressedIntoTheTurf) {
  namespace tw = tuning::world;
  const float rest = tw::kFieldTop + tw::kBallRadius;
  struct Case {
    const char* what;
    const char* tag;
    float dx;  // the ball's x from the character's
  };
  const Case cases[] = {{"under the bot's head", "EnemyHead", 0.05f},
                        {"under the bot's shoe", "EnemyHead", -0.3f},
                        {"under the player's head", "PlayerHead", -0.05f},
                        {"under the player's shoe", "PlayerHead", 0.3f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game g;
    g.kick_off();
    engine::Object& who = *g.eng.scene().find_with_tag(c.tag);
    engine::Object& ball = g.ball().object();
    // The character comes down on a ball lying on the turf, and stays over it.
    who.transform().set_position({1, 0.4f, 0});
    ball.transform().set_position({1 + c.dx, rest, 0});
    ball.get_component<engine::RigidBody>()->set_velocity({0, 0, 0});
    float lowest = 1e9f;
    for (int i = 0; i < 120; ++i) {
      engine::Vec3 p = who.transform().position();
      who.transform().set_position({1, p.y, 0});
      g.frames(1);
      lowest = std::min(lowest, ball.transform().position().y);
    }
    EXPECT_GE(lowest, rest - tw::kBallSink - 1e-3f);
  }
}

// A character flung hard at the turf or a wall (a squeeze between the other character and a wall
// did it) stays on the pitch, and no faster than its cap.
TEST(PitchBounds, ACharacterFlungAtTheTurfOrAWallStaysOnThePitch) {
  namespace tw = tuning::world;
  const engine::Vec3 flings[] = {{0, -125, 0}, {125, -20, 0}, {-125, 0, 0}, {90, 90, 0}};
  for (const char* tag : {"PlayerHead", "EnemyHead"}) {
    for (engine::Vec3 v : flings) {
      SCOPED_TRACE(::testing::Message() << tag << " " << v.x << ", " << v.y);
      Game g;
      g.kick_off();
      engine::Object& who = *g.eng.scene().find_with_tag(tag);
      auto* body = who.get_component<engine::RigidBody>();
      who.transform().set_position({v.x > 0 ? 7.5f : v.x < 0 ? -7.5f : 0, 0.5f, 0});
      g.frames(1);
      body->set_velocity(v);
      for (int i = 0; i < 90; ++i) {
        g.frames(1);
        engine::Vec3 p = who.transform().position();
        ASSERT_LT(std::fabs(p.x), tw::kWallX) << "frame " << i;
        ASSERT_GT(p.y, tw::kFieldTop) << "frame " << i;
        ASSERT_LT(p.y, tw::kCeilingY) << "frame " << i;
        ASSERT_LE(body->velocity().length(), tw::kCharacterMaxSpeed + 1) << "frame " << i;
      }
    }
  }
}

// A super combo lifts its character and turns it over, its body kinematic: against a wall when
// it starts, or walked into one meanwhile (seen: a bot sent walking by a stale flag of the
// player's combo), the turned shoe must not swing into the wall. Every solid part of each body
// is measured as the soak measures it, to within Bullet's resting overlap.
TEST(PitchBounds, ACharacterTurningInItsSuperComboKeepsOutOfTheWalls) {
  namespace tw = tuning::world;
  const soak::Geometry& pitch = soak::pitch();
  ASSERT_TRUE(pitch.ok) << pitch.missing;
  const float give = 0.02f;
  struct Case {
    const char* what;
    bool bot_combos;  // else the player does
    float at;         // the comboing character's x
    bool walks;       // the comboing one walks on toward the wall
  };
  const Case cases[] = {
      {"the bot against its own wall", true, tw::kWallX, false},
      {"the bot walking into its own wall", true, 7, true},
      {"the player against the bot's wall", false, tw::kWallX, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game g;
    g.kick_off();
    auto* player = g.find<PlayerController>();
    auto* bot = g.find<EnemyController>();
    engine::Object& doer = c.bot_combos ? bot->object() : player->object();
    engine::Object& other = c.bot_combos ? player->object() : bot->object();
    other.transform().set_position({-c.at, tw::kCharacterY, 0});
    doer.transform().set_position({c.at, tw::kCharacterY, 0});
    g.frames(30);
    if (c.bot_combos) {
      // Armed as its shot zone arms it; its next decision fires the combo.
      bot->canShoot = true;
      bot->CanSuperCombo = true;
      g.frames(1);
      ASSERT_TRUE(bot->comboTimer);
    } else {
      player->canShoot = true;
      player->canJump = true;
      player->DoCombo();
      ASSERT_TRUE(player->comboTime);
    }
    for (int i = 0; i < 150; ++i) {
      if (c.walks) bot->MovingDir = Direction2Move::right;
      g.frames(1);
      for (auto [o, parts] : {std::pair{&player->object(), &pitch.player},
                              std::pair{&bot->object(), &pitch.bot}}) {
        soak::Reach r = soak::reach(*parts, o->transform().position(), o->transform().rotation());
        ASSERT_LE(r.x_max, pitch.right + give) << o->name() << " frame " << i;
        ASSERT_GE(r.x_min, pitch.left - give) << o->name() << " frame " << i;
      }
    }
  }
}
