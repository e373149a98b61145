// The player's character on the real Game scene: walking, turning, jumping, head tilt, faces,
// the reset before a kick-off and the avatar taken from the stored settings.
#include "game_fixture.h"

namespace {

using player_test::Game;
namespace tp = tuning::player;

float x_of(Game& g) { return g.body().transform().position().x; }
float tilt_target(Game& g) {
  return g.player().myHead->object().get_component<engine::HingeJoint>()->spring().target_position;
}
// How far the shoe is from its local rotation for a walking yaw of `yaw` degrees.
float shoe_off(Game& g, float yaw) {
  return engine::angle_between(g.player().myShoe->transform().local_rotation(),
                               engine::Quat::euler(0, yaw, 180));
}

TEST(PlayerWalk, BeforeKickOffOnlyTheCallsMoveAndNothingTurns) {
  Game g;
  g.frames(2);
  ASSERT_FALSE(g.gc().gameReady);
  float x0 = x_of(g);
  g.player().moveLeft();
  EXPECT_NEAR(x_of(g), x0 - tp::kMoveSpeed, 1e-5);
  EXPECT_EQ(g.player().currentMoveDirection, MoveDirecion::Left);
  g.frames(10);
  // The per-frame step does not walk, turn the shoe or tilt the head before the match runs.
  EXPECT_NEAR(x_of(g), x0 - tp::kMoveSpeed, 1e-4);
  EXPECT_LT(shoe_off(g, 0), 0.01f);
  EXPECT_EQ(tilt_target(g), 0);
}

TEST(PlayerWalk, OneMoveLeftKeepsWalkingUntilUnset) {
  Game g;
  g.bench_bot();
  g.kick_off();
  g.stand_player_at(-4);
  g.player().moveLeft();
  float x1 = x_of(g);
  g.frames(20);
  EXPECT_NEAR(x_of(g), x1 - 20 * tp::kMoveSpeed, 1e-3);
  // Walking left: the shoe turns by +maxShoeTurn and the head's spring leans it by +15.
  EXPECT_LT(shoe_off(g, g.player().maxShoeTurn), 0.01f);
  EXPECT_EQ(tilt_target(g), 15);

  g.player().SetDirectionRight();
  g.frames(10);
  EXPECT_NEAR(x_of(g), x1 - 10 * tp::kMoveSpeed, 1e-3);
  EXPECT_LT(shoe_off(g, -g.player().maxShoeTurn), 0.01f);
  EXPECT_EQ(tilt_target(g), -15);

  g.player().UnsetDirection();
  float x2 = x_of(g);
  g.frames(10);
  EXPECT_NEAR(x_of(g), x2, 1e-3);
  EXPECT_LT(shoe_off(g, 0), 0.01f);
  EXPECT_EQ(tilt_target(g), 0);
}

TEST(PlayerWalk, AGroundTurnStopsTheBodyOnceAnAirTurnKeepsItsFlight) {
  Game g;
  g.bench_bot();
  g.kick_off();
  g.stand_player_at(-4);
  PlayerController& p = g.player();

  p.SetDirectionLeft();
  g.frames(1);
  g.body().set_velocity({-2, 0, 0});
  p.SetDirectionRight();
  g.frames(1);  // the per-frame step sees the change after the frame's physics
  EXPECT_EQ(g.body().velocity(), (engine::Vec3{0, 0, 0}));
  // No change, no stop: the body keeps (most of) what it was given.
  g.body().set_velocity({2, 0, 0});
  g.frames(1);
  EXPECT_GT(g.body().velocity().x, 1.0f);
  // A change to None leaves the velocity alone too.
  g.body().set_velocity({2, 0, 0});
  p.UnsetDirection();
  g.frames(1);
  EXPECT_GT(g.body().velocity().x, 1.0f);

  // In the air a turn keeps the flight.
  g.stand_player_at(-4);
  p.doJump();
  ASSERT_FALSE(p.canJump);
  g.frames(3);
  p.SetDirectionLeft();
  g.frames(1);
  EXPECT_GT(g.body().velocity().y, 1.0f);
  p.UnsetDirection();
}

TEST(PlayerJump, HeldJumpJumpsAgainAfterEachLandingAndClearsTheBall) {
  Game g;
  g.bench_bot();
  g.kick_off();
  g.stand_player_at(-4);
  PlayerController& p = g.player();
  float rest_y = g.body().transform().position().y;

  // Held: a take-off on the first frame after each landing (the landing and the new jump fall
  // in the same frame, so the body's climb is what shows it).
  p.JumpPressed();
  int takeoffs = 0;
  float peak = rest_y;
  float last_vy = 0;
  for (int i = 0; i < 60 * 4; ++i) {
    g.frames(1);
    float vy = g.body().velocity().y;
    if (last_vy <= 0.5f && vy > 3) {
      ++takeoffs;
      EXPECT_FALSE(p.canJump);
      EXPECT_EQ(g.face(), g.avatar().jump);
      EXPECT_TRUE(p.trailR->enabled());
    }
    last_vy = vy;
    peak = std::max(peak, g.body().transform().position().y);
  }
  EXPECT_GE(takeoffs, 3);
  // Each jump lifts the shoe well over a ball lying on the pitch, and the head stays clear of
  // the ceiling.
  EXPECT_GT(peak - rest_y, 2 * tuning::world::kBallRadius + 0.8f);
  EXPECT_LT(peak + 1.1f, tuning::world::kCeilingY);

  // Released: the next landing shows the down face for 0.2 s, with the trail off.
  p.JumpRealised();
  for (int i = 0; i < 120 && !p.canJump; ++i) g.frames(1);
  ASSERT_TRUE(p.canJump);
  EXPECT_EQ(g.face(), g.avatar().down);
  EXPECT_FALSE(p.trailR->enabled());
  g.frames(12);
  EXPECT_EQ(g.face(), g.avatar().normal);
  g.seconds(1);
  EXPECT_TRUE(p.canJump) << "a released control does not jump";
}

// A touch of the turf in the take-off's own step is no landing: counted as one, a held jump went
// off again the next frame and the two impulses flung the character up at twice a jump's speed
// (a ball it met left at 20 units a second and more). Both characters, the same rule.
TEST(PlayerJump, ATouchOfTheTurfWhileRisingIsNoLanding) {
  for (bool bot : {false, true}) {
    SCOPED_TRACE(bot ? "the bot" : "the player");
    Game g;
    g.kick_off();
    g.stand_player_at(-4);
    engine::Object& field = *g.scene().find_with_tag("Field");
    PlayerController& p = g.player();
    EnemyController& e = g.bot();
    engine::Component& who = bot ? static_cast<engine::Component&>(e) : p;
    engine::RigidBody& body = bot ? *e.enemyRB : g.body();
    auto can_jump = [&] { return bot ? e.canJump : p.canJump; };
    auto jump = [&] { bot ? e.doJump() : p.doJump(); };
    g.frames(1);
    jump();
    ASSERT_FALSE(can_jump());
    const float one_jump = body.velocity().y;
    ASSERT_GT(one_jump, 3);
    who.on_collision_enter(field);  // the turf, as it is left
    g.frames(1);
    EXPECT_FALSE(can_jump());
    jump();
    EXPECT_LE(body.velocity().y, one_jump + 0.01f) << "one jump's speed, not two";
    for (int i = 0; i < 180 && !can_jump(); ++i) g.frames(1);
    EXPECT_TRUE(can_jump()) << "the real landing still counts";
  }
}

TEST(PlayerJump, RefusedWhileStunnedAndAfterAGoalUntilTheReset) {
  Game g;
  g.bench_bot();
  g.kick_off();
  g.stand_player_at(-4);
  PlayerController& p = g.player();

  p.stun();
  p.doJump();
  EXPECT_TRUE(p.canJump);
  p.JumpPressed();
  EXPECT_FALSE(p.pressedJump);
  g.seconds(3.1);
  ASSERT_FALSE(p.stunActive);

  // A goal while standing: the end-of-goal face blocks jumping until the kick-off reset.
  p.HappyFaceChanger();
  EXPECT_EQ(g.face(), g.avatar().happyFace);
  p.JumpPressed();
  g.frames(30);
  EXPECT_FALSE(p.canJump);
  EXPECT_LT(std::fabs(g.body().velocity().y), 0.5f);
  EXPECT_EQ(g.face(), g.avatar().happyFace);

  g.body().transform().set_position({-1, 1, 0});
  p.resetPosition();
  EXPECT_EQ(g.face(), g.avatar().normal);
  EXPECT_TRUE(p.canJump);
  EXPECT_FALSE(p.endOfMatchFace);
  EXPECT_EQ(g.body().transform().position(), p.startingPosition);
  EXPECT_EQ(g.body().velocity(), (engine::Vec3{0, 0, 0}));
  g.frames(2);
  EXPECT_FALSE(p.canJump) << "the held control jumps as soon as the reset allows it";
  p.JumpRealised();
}

TEST(PlayerJump, ALandingAfterAGoalInTheAirShowsNoLandingFace) {
  Game g;
  g.bench_bot();
  g.kick_off();
  g.stand_player_at(-4);
  PlayerController& p = g.player();
  p.doJump();
  g.frames(10);
  p.SadFaceChanger();
  for (int i = 0; i < 200 && !p.canJump; ++i) g.frames(1);
  EXPECT_TRUE(p.canJump);
  EXPECT_FALSE(p.trailR->enabled());
  EXPECT_EQ(g.face(), g.avatar().sadFace);
}

// The ball starts the hit face as its own routine, as it does on a head contact.
TEST(PlayerFaces, HitFaceReturnsByWhereTheCharacterIs) {
  struct Case {
    const char* name;
    bool airborne, stunned, goal_face;
    // What shows during the 0.3 s and after it.
    engine::TexturePtr StatusImage::*during;
    engine::TexturePtr StatusImage::*after;
  };
  const Case cases[] = {
      {"ground", false, false, false, &StatusImage::hit, &StatusImage::normal},
      {"air", true, false, false, &StatusImage::hit, &StatusImage::jump},
      {"stunned", false, true, false, &StatusImage::StunFace, &StatusImage::StunFace},
      {"after a goal", false, false, true, &StatusImage::hit, &StatusImage::hit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game g;
    g.bench_bot();
    g.kick_off();
    g.stand_player_at(-4);
    PlayerController& p = g.player();
    if (c.stunned) p.stun();
    if (c.goal_face) p.SadFaceChanger();
    if (c.airborne) p.doJump();
    g.ball_controller().start_routine(p.changeFaceStatus());
    EXPECT_EQ(g.face(), g.avatar().*c.during);
    g.frames(17);  // 0.283 s
    EXPECT_EQ(g.face(), g.avatar().*c.during);
    g.frames(2);
    EXPECT_EQ(g.face(), g.avatar().*c.after);
  }
}

TEST(PlayerAvatar, TheStoredAvatarGivesFacesAndTrail) {
  const int n = int(scenes::avatar_roster().size());
  ASSERT_GE(n, 3);
  struct Case {
    std::string settings;
    int expected;
  };
  // An index the roster does not have falls back to the first avatar; one the cup has still to
  // open reads as the first open one.
  const Case cases[] = {{"", 0}, {"UnlockAvatar2=1\nselectedAvatar=2\n", 2},
                        {"selectedAvatar=2\n", 0}, {"selectedAvatar=1\n", 1},
                        {"selectedAvatar=" + std::to_string(n) + "\n", 0},
                        {"selectedAvatar=-1\n", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    Game g(c.settings);
    g.frames(1);
    PlayerController& p = g.player();
    EXPECT_EQ(p.indexAvatar, c.expected);
    EXPECT_EQ(g.face(), p.availableAvatars[size_t(c.expected)].normal);
    EXPECT_EQ(p.trailR->colors.evaluate(0.0f),
              p.availableAvatars[size_t(c.expected)].TrailColor.evaluate(0.0f));
    EXPECT_FALSE(p.trailR->enabled());
    EXPECT_EQ(p.startingPosition, (engine::Vec3{tp::kStartingX, -0.7f, 0}));
  }
}

}  // namespace
