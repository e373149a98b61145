// The bot's body: its avatar, walking, the jump and landing, faces and the kick-off reset, in
// the real Game scene on the real physics.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "bot_fixture.h"
#include "engine/ui.h"
#include "scenes/roster.h"

namespace {

const StatusImage& avatar_of(const EnemyController& bot) {
  return bot.availableAvatars[size_t(bot.selecetedAvatarIndex)];
}
engine::TexturePtr face_of(const EnemyController& bot) {
  return bot.myHead->drawn_material()->main_texture;
}

// The avatars the bot takes over many Game scenes, with a roster cut to `roster` entries and the
// player's stored choice `stored`.
std::map<int, int> draws(int roster, int stored, int scenes) {
  std::map<int, int> seen;
  for (int seed = 1; seed <= scenes; ++seed) {
    BotGame g(uint64_t(seed), [roster, stored](engine::Scene&, EnemyController& bot) {
      bot.availableAvatars.resize(size_t(roster));
      engine::settings().set_int(keys::selectedAvatar, stored);
    });
    seen[g.bot->selecetedAvatarIndex]++;
  }
  return seen;
}

TEST(BotAvatar, NeverThePlayersAndEvenlySpreadOverTheOthers) {
  // Two avatars: always the other one.
  EXPECT_EQ(draws(2, 0, 40), (std::map<int, int>{{1, 40}}));
  EXPECT_EQ(draws(2, 1, 40), (std::map<int, int>{{0, 40}}));

  // Four: each of the other three about a third of the time.
  std::map<int, int> four = draws(4, 0, 300);
  EXPECT_EQ(four.count(0), 0u);
  for (int a : {1, 2, 3}) {
    EXPECT_GT(four[a], 70) << "avatar " << a;
    EXPECT_LT(four[a], 130) << "avatar " << a;
  }
  EXPECT_EQ(draws(4, 2, 60).count(2), 0u);
}

TEST(BotAvatar, AStoredChoiceOutsideTheRosterCountsAsTheFirstAvatar) {
  // The player's character shows the first avatar then, so the bot must not take it too.
  std::map<int, int> seen = draws(4, 9, 60);
  EXPECT_EQ(seen.count(0), 0u);
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(draws(4, -1, 30).count(0), 0u);
}

TEST(BotAvatar, AOneAvatarRosterDoesNotHang) {
  EXPECT_EQ(draws(1, 0, 3), (std::map<int, int>{{0, 3}}));
}

TEST(BotAvatar, CreationShowsTheAvatarAndPlacesTheBot) {
  BotGame g(5);
  const EnemyController& bot = *g.bot;
  EXPECT_NE(bot.selecetedAvatarIndex, 0);  // the stored choice is absent: the player has 0
  EXPECT_EQ(face_of(bot), avatar_of(bot).normal);
  EXPECT_EQ(g.gc->EnemyImage->text, scenes::avatar_names()[size_t(bot.selecetedAvatarIndex)]);
  EXPECT_EQ(bot.startingPosition, (engine::Vec3{bot.startingX, -0.7f, 0}));
  EXPECT_FALSE(bot.trailR->enabled());
  EXPECT_EQ(bot.trailR->colors.evaluate(0.5f), avatar_of(bot).TrailColor.evaluate(0.5f));
}

// --- Walking ---

struct WalkCase {
  Direction2Move dir;
  float move_speed;
  float dx_per_frame;
  float shoe_yaw;
  float head_target;
};

TEST(BotWalk, EachDirectionMovesTurnsTheShoeAndTiltsTheHead) {
  const WalkCase cases[] = {
      {Direction2Move::left, 0.1f, -0.1f, 20, 15},
      {Direction2Move::right, 0.1f, 0.1f, -20, -15},
      {Direction2Move::none, 0.1f, 0, 0, 0},
      {Direction2Move::left, 0, 0, 20, 15},  // no speed: turns without moving
  };
  for (const WalkCase& c : cases) {
    BotGame g(3);
    g.play();
    EnemyController& bot = *g.bot;
    bot.moveSpeed = c.move_speed;
    // Busy after a goal would stop it; a goal's flags keep checkDirection out of the way.
    bot.comboTimer = true;
    bot.MovingDir = c.dir;
    float x0 = g.bot_x();
    g.eng.run_frames(10);
    SCOPED_TRACE(int(c.dir));
    EXPECT_NEAR(g.bot_x() - x0, 10 * c.dx_per_frame, 1e-3f);
    engine::Quat shoe = bot.myShoe->transform().local_rotation();
    EXPECT_LT(engine::angle_between(shoe, engine::Quat::euler(0, c.shoe_yaw, 180)), 0.01f);
    auto* hinge = bot.myHead->object().get_component<engine::HingeJoint>();
    EXPECT_EQ(hinge->spring().target_position, c.head_target);
  }
}

TEST(BotWalk, BeforeTheKickOffTheBotChoosesButDoesNotMove) {
  BotGame g(3);
  g.eng.run_frames(1);
  g.pause->UnPauseGame();
  ASSERT_FALSE(g.gc->gameReady);
  EnemyController& bot = *g.bot;
  bot.MovingDir = Direction2Move::right;
  float x0 = g.bot_x();
  engine::Quat shoe0 = bot.myShoe->transform().local_rotation();
  // The held ball is still: after half a second the bot would go for it.
  g.eng.run_frames(40);
  EXPECT_EQ(bot.MovingDir, Direction2Move::left);
  EXPECT_NEAR(g.bot_x(), x0, 1e-4f);
  EXPECT_EQ(bot.myShoe->transform().local_rotation(), shoe0);
}

// --- Jump, landing and faces ---

TEST(BotJump, OneJumpUntilTheLandingThenTheLandingFace) {
  BotGame g(3);
  g.play();
  EnemyController& bot = *g.bot;
  bot.comboTimer = true;  // keeps the decisions quiet
  bot.MovingDir = Direction2Move::none;
  g.eng.run_frames(30);  // settle on the pitch
  ASSERT_TRUE(bot.canJump);

  bot.doJump();
  EXPECT_FALSE(bot.canJump);
  EXPECT_TRUE(bot.trailR->enabled());
  EXPECT_EQ(face_of(bot), avatar_of(bot).jump);
  g.run_steps(3);
  float vy = bot.enemyRB->velocity().y;
  EXPECT_GT(vy, 3);
  bot.doJump();  // airborne: nothing
  g.run_steps(1);
  EXPECT_LT(bot.enemyRB->velocity().y, vy);

  int frames = 0;
  while (!bot.canJump && frames < 300) {
    g.eng.run_frame();
    ++frames;
  }
  ASSERT_TRUE(bot.canJump) << "landed";
  EXPECT_FALSE(bot.trailR->enabled());
  EXPECT_EQ(face_of(bot), avatar_of(bot).down);
  g.eng.run_frames(12);
  EXPECT_EQ(face_of(bot), avatar_of(bot).normal);
  bot.doJump();
  EXPECT_FALSE(bot.canJump) << "jumps again after the landing";
}

TEST(BotFaces, HitFaceEndsByWhereTheBotIs) {
  BotGame g(3);
  g.play();
  EnemyController& bot = *g.bot;
  bot.comboTimer = true;
  bot.MovingDir = Direction2Move::none;
  g.eng.run_frames(30);
  BallController& ball = *g.ball_object->get_component<BallController>();

  // Standing: hit, then normal 0.3 s later.
  ball.start_routine(bot.changeFaceStatus());
  EXPECT_EQ(face_of(bot), avatar_of(bot).hit);
  g.eng.run_frames(17);
  EXPECT_EQ(face_of(bot), avatar_of(bot).hit);
  g.eng.run_frames(2);
  EXPECT_EQ(face_of(bot), avatar_of(bot).normal);

  // Airborne: hit, then the jump face.
  bot.doJump();
  ball.start_routine(bot.changeFaceStatus());
  g.eng.run_frames(19);
  ASSERT_FALSE(bot.canJump);
  EXPECT_EQ(face_of(bot), avatar_of(bot).jump);

  // A goal within the 0.3 s leaves the end-of-goal face.
  ball.start_routine(bot.changeFaceStatus());
  bot.SadFaceChanger();
  g.eng.run_frames(19);
  EXPECT_EQ(face_of(bot), avatar_of(bot).sadFace);
}

TEST(BotFaces, AGoalInTheAirThenTheLandingKeepsTheEndOfGoalFace) {
  BotGame g(3);
  g.play();
  EnemyController& bot = *g.bot;
  bot.comboTimer = true;
  bot.MovingDir = Direction2Move::none;
  g.eng.run_frames(30);
  bot.doJump();
  g.eng.run_frames(5);
  bot.HappyFaceChanger();
  int frames = 0;
  while (!bot.canJump && frames < 300) {
    g.eng.run_frame();
    ++frames;
  }
  ASSERT_TRUE(bot.canJump);
  EXPECT_FALSE(bot.trailR->enabled());
  EXPECT_EQ(face_of(bot), avatar_of(bot).happyFace);
  g.eng.run_frames(20);
  EXPECT_EQ(face_of(bot), avatar_of(bot).happyFace);
}

TEST(BotFaces, TheStunFaceOutlastsHitsAndLandings) {
  BotGame g(3);
  g.play();
  EnemyController& bot = *g.bot;
  g.eng.run_frames(30);
  bot.doJump();
  bot.stun();
  g.ball_object->get_component<BallController>()->start_routine(bot.changeFaceStatus());
  EXPECT_EQ(face_of(bot), avatar_of(bot).StunFace);
  int frames = 0;
  while (!bot.canJump && frames < 150) {
    g.eng.run_frame();
    ++frames;
  }
  ASSERT_TRUE(bot.canJump) << "the landing still counts";
  EXPECT_FALSE(bot.trailR->enabled());
  EXPECT_EQ(face_of(bot), avatar_of(bot).StunFace);
}

TEST(BotReset, BackToTheKickOffPlaceStillAndReady) {
  BotGame g(3);
  g.play();
  EnemyController& bot = *g.bot;
  bot.comboTimer = true;
  bot.MovingDir = Direction2Move::none;
  g.eng.run_frames(30);
  g.place_bot(-1, 1);
  bot.enemyRB->set_velocity({3, 2, 0});
  bot.SadFaceChanger();
  bot.trailR->set_enabled(true);

  bot.resetPosition();
  EXPECT_EQ(bot.transform().position(), bot.startingPosition);
  EXPECT_EQ(bot.enemyRB->velocity(), engine::Vec3{});
  EXPECT_EQ(bot.enemyRB->angular_velocity(), engine::Vec3{});
  EXPECT_TRUE(bot.canJump);
  EXPECT_FALSE(bot.endOfMatchFace);
  EXPECT_FALSE(bot.trailR->enabled());
  EXPECT_EQ(face_of(bot), avatar_of(bot).normal);
  EXPECT_TRUE(bot.comboTimer) << "the decision flags are left alone";
}

}  // namespace
