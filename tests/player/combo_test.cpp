// The player's super combo, the camera shake and the stun, on the real Game scene.
#include "game_fixture.h"

namespace {

using player_test::angle_of;
using player_test::Game;
namespace tp = tuning::player;
namespace tc = tuning::controls;

// The bot off the pitch, the ball out of the way, the character standing at x.
void ready(Game& g, float x) {
  g.bench_bot();
  g.kick_off();
  g.place_ball({7, -1.35f, 0});
  g.stand_player_at(x);
}

void zero_timers(Game& g) {
  Timers& t = g.player().timers;
  t.ComboBallKickTimer = t.ComboRotationBeforeShootTimer = t.ComboRotationAfterShootTimer = 0;
}

struct Combo : ::testing::Test {
  void SetUp() override { ready(g, -2); }
  // The ball at the shoe, the combo allowed.
  void arm() {
    g.place_ball({g.body().transform().position().x + 1.1f, -1.35f, 0});
    g.frames(4);
    ASSERT_TRUE(g.player().canShoot);
  }
  PlayerController& p() { return g.player(); }
  Game g;
};

TEST(ComboCases, AdmissionNeedsEveryCondition) {
  struct Case {
    const char* name;
    float x;
    void (*spoil)(Game&);
    bool starts;
  };
  const Case cases[] = {
      {"all hold", -2, [](Game&) {}, true},
      {"x = -5.99", -5.99f, [](Game&) {}, true},
      {"x = -6", -6, [](Game&) {}, false},
      {"ball out of the zones", -2, [](Game& g) { g.player().unsetKickMode(1); }, false},
      {"not ready", -2, [](Game& g) { g.player().comboCooldown = false; }, false},
      {"in the air", -2, [](Game& g) { g.player().doJump(); }, false},
      {"stunned", -2, [](Game& g) { g.player().stun(); }, false},
      {"bot in its combo", -2, [](Game& g) { g.bot().comboTimer = true; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game g2;
    ready(g2, c.x);
    ASSERT_NEAR(g2.body().transform().position().x, c.x, 1e-4);
    g2.player().setKickMode(1);
    c.spoil(g2);
    g2.player().DoCombo();
    EXPECT_EQ(g2.player().comboTime, c.starts);
    EXPECT_EQ(g2.player().running_routines("comboCor"), c.starts ? 1 : 0);
    EXPECT_EQ(g2.bot().PlayerComboStart, c.starts);
  }
}

TEST_F(Combo, WithZeroDurationsStartShotAndEndFallInOneCall) {
  zero_timers(g);
  arm();
  EnemyController& bot = g.bot();
  p().DoCombo();
  // Start, shot and end steps all ran inside the call.
  EXPECT_TRUE(p().comboTime);
  EXPECT_FALSE(p().comboCooldown);
  EXPECT_TRUE(bot.PlayerComboStart);
  EXPECT_TRUE(bot.PlayerCombo);
  EXPECT_EQ(g.strikes("combo"), 1);
  EXPECT_FALSE(g.ball().is_kinematic());
  EXPECT_FALSE(g.body().is_kinematic());
  EXPECT_TRUE(p().ComboParticleBall->active_self());
  EXPECT_FALSE(p().ComboParticlePlayer->active_self());
  EXPECT_EQ(g.gauges().superComboSlider->value(), 0) << "the combo gauge refills from empty";
  EXPECT_EQ(g.player().GoalDirection, g.scene().find("PlayerGoalDirection"));
  EXPECT_EQ(g.player().FireParticleBallMat->get_float("_HueShift", -1),
            g.avatar().ParticleFireHueColor);

  // Holding the button: the next calls are refused while the combo runs.
  p().DoCombo();
  EXPECT_EQ(p().running_routines("comboCor"), 1);

  g.frames(29);
  EXPECT_TRUE(p().comboTime);
  g.frames(1);  // 0.5 s
  EXPECT_FALSE(p().comboTime);
  EXPECT_TRUE(bot.PlayerCombo);
  g.frames(30);  // 1.0 s
  EXPECT_FALSE(bot.PlayerCombo);
  EXPECT_FALSE(bot.PlayerComboStart);
  EXPECT_TRUE(p().ComboParticleBall->active_self());
  g.frames(30);  // 1.5 s
  EXPECT_FALSE(p().ComboParticleBall->active_self());
  EXPECT_EQ(p().running_routines("comboCor"), 0);
  EXPECT_FALSE(p().comboCooldown);
  g.seconds(tc::kCooldownSuperCombo);
  EXPECT_TRUE(p().comboCooldown);
}

// The shot's angle follows the ball's distance from the aim point: 7.5 degrees a unit, from
// -60 degrees at the point itself.
TEST(ComboCases, ShotAngleFollowsTheAimDistance) {
  struct Case {
    float distance, angle;
  };
  for (const Case& c : {Case{8, 0}, Case{12, 30}, Case{6, -15}}) {
    SCOPED_TRACE(c.distance);
    Game g2;
    ready(g2, -4);
    zero_timers(g2);
    float x = g2.body().transform().position().x;
    // The ball is put 1.5 in front of the character at its own height; aim level with it.
    g2.place_ball({x + 1.1f, -1.0f, 0});
    g2.player().setKickMode(1);
    engine::Vec3 shot_from{x + 1.5f, -1.0f, 0};
    g2.player().GoalDirection->transform().set_position(shot_from + engine::Vec3{c.distance, 0, 0});
    g2.player().DoCombo();
    ASSERT_EQ(g2.strikes("combo"), 1);
    EXPECT_NEAR(g2.ball().transform().position().x, x + 1.5f, 1e-4);
    g2.next_step();
    engine::Vec3 push = g2.ball().velocity() - g2.scene().physics().gravity() * 0.02f;
    EXPECT_NEAR(angle_of(push), c.angle, 0.5f);
    EXPECT_NEAR(push.length(), 600 * 0.02f / tuning::world::kBallMass, 0.03f * push.length());
  }
}

// By the far wall there is no room for the ball a step ahead: the super combo and the shot of a
// ball behind the character put it as far as the pitch allows, never into the wall (seen: at x
// 10.4 and 10.9, inside it, for a frame). The bot's shot by the player's wall alike.
TEST(ComboCases, ByTheFarWallStrikesPutTheBallNoFurtherThanThePitchAllows) {
  namespace tw = tuning::world;
  const float limit = tw::kWallX - tw::kBallRadius;
  struct Case {
    const char* what;
    float x;
    void (*strike)(Game&);
    bool (*struck)(Game&);
  };
  const Case cases[] = {
      {"combo at 8.5", 8.5f, [](Game& g) { g.player().DoCombo(); },
       [](Game& g) { return g.player().comboTime; }},
      {"combo at 9.3", 9.3f, [](Game& g) { g.player().DoCombo(); },
       [](Game& g) { return g.player().comboTime; }},
      {"shot at 9.3", 9.3f, [](Game& g) { g.player().shoot(); },
       [](Game& g) { return g.strikes("shoot") == 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game g2;
    ready(g2, c.x);
    float at = g2.body().transform().position().x;
    g2.place_ball({at - 0.3f, -1.35f, 0});
    g2.frames(4);
    g2.player().setKickMode(1);
    c.strike(g2);
    ASSERT_TRUE(c.struck(g2));
    for (int i = 0; i < 60; ++i) {
      ASSERT_LE(g2.ball().transform().position().x, limit + 1e-4f) << "frame " << i;
      g2.frames(1);
    }
  }
  SCOPED_TRACE("the bot's shot by the player's wall");
  Game g3;
  g3.kick_off();
  g3.stand_player_at(0);
  engine::Object& bot = g3.bot().object();
  bot.transform().set_position({-9.3f, tw::kCharacterY, 0});
  g3.place_ball({-9.0f, -1.35f, 0});
  g3.frames(1);
  g3.bot().checkBallPosition();
  EXPECT_GE(g3.ball().transform().position().x, -limit - 1e-4f);
}

// A step from the bot's goal line the super combo put the ball a step and a half ahead: in the
// bot's net, through the bot keeping its line, a goal before any shot (and the shot put a ball
// from behind the character in there alike). The ball now stays in front of the mouth.
TEST(ComboCases, NearTheBotsGoalTheBallIsPutInFrontOfTheMouthNotInTheNet) {
  namespace tw = tuning::world;
  const float most = tw::kGoalMouthX - tw::kBallRadius;
  struct Case {
    const char* what;
    float x;
    float ball_from_x;
    bool combo;
  };
  const Case cases[] = {
      {"combo at 7.9", 7.9f, 0.9f, true},
      {"combo at 7.2", 7.2f, 0.9f, true},
      {"shot of a ball behind at 7.9", 7.9f, -0.3f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game g;
    ready(g, c.x);
    float at = g.body().transform().position().x;
    g.place_ball({at + c.ball_from_x, -1.35f, 0});
    g.frames(4);
    g.player().setKickMode(1);
    if (c.combo) {
      g.player().DoCombo();
      ASSERT_TRUE(g.player().comboTime);
    } else {
      g.player().shoot();
      ASSERT_EQ(g.strikes("shoot"), 1);
    }
    EXPECT_LE(g.ball().transform().position().x, most + 1e-4f);
    EXPECT_GT(g.ball().transform().position().x, at - 0.75f) << "still by the character";
    if (c.combo) {
      g.seconds(tp::kComboRise);  // the rise: nothing counts as a goal
      EXPECT_TRUE(g.events("goal").empty());
    }
  }
}

TEST(ComboCases, TheBotJumpsAtTheShotOnlyPastThree) {
  for (float x : {3.0f, 3.05f}) {
    SCOPED_TRACE(x);
    Game g2;
    g2.kick_off();
    EnemyController& bot = g2.bot();
    // The bot waits by its goal, on the ground; the ball is out of its way.
    bot.set_enabled(false);
    bot.object().transform().set_position({8, tuning::world::kCharacterY, 0});
    g2.place_ball({-7, -1.35f, 0});
    g2.stand_player_at(x);
    ASSERT_TRUE(bot.canJump);
    zero_timers(g2);
    g2.player().setKickMode(1);
    g2.player().DoCombo();
    ASSERT_EQ(g2.strikes("combo"), 1);
    EXPECT_EQ(bot.canJump, x <= 3.0f);
  }
}

// The scene's own durations: the ball and the character rise together, turn over, the ball is
// fired and the character drops back to the pitch.
TEST_F(Combo, TheTimelineOfTheScenesCombo) {
  arm();
  const engine::Quat rest = engine::Quat::euler(90, 90, 90);
  const int rise = int(std::lround(tp::kComboRise * 60));
  const int before = int(std::lround(tp::kComboTurnBeforeShot * 60));
  const int after = int(std::lround(tp::kComboTurnAfterShot * 60));
  float x = g.body().transform().position().x;
  p().DoCombo();
  EXPECT_TRUE(g.ball().is_kinematic());
  EXPECT_TRUE(g.body().is_kinematic());
  EXPECT_TRUE(p().ComboParticlePlayer->active_self());
  EXPECT_NEAR(g.ball().transform().position().x, x + 1.5f, 1e-4);
  EXPECT_EQ(p().currentMoveDirection, MoveDirecion::None);

  g.frames(rise);
  EXPECT_NEAR(g.ball().transform().position().y, 2.77f, 0.05f);
  EXPECT_NEAR(g.body().transform().position().y, 2.43f, 0.05f);
  EXPECT_EQ(g.strikes("combo"), 0);

  // Half way through the first half turn the character is a quarter turn over.
  g.frames(before / 2);
  EXPECT_NEAR(engine::angle_between(g.body().transform().rotation(), rest), 90, 12);
  g.frames(before - before / 2);
  EXPECT_EQ(g.strikes("combo"), 1);
  EXPECT_FALSE(g.ball().is_kinematic());
  EXPECT_TRUE(g.bot().PlayerCombo);
  EXPECT_TRUE(p().ComboParticleBall->active_self());

  g.frames(after);
  EXPECT_FALSE(g.body().is_kinematic());
  EXPECT_LT(engine::angle_between(g.body().transform().rotation(), rest), 0.01f);
  EXPECT_LT(g.body().velocity().y, -4) << "thrown down to the pitch";
  g.seconds(1.5);
  EXPECT_FALSE(p().comboTime);
  EXPECT_LT(g.body().transform().position().y, -0.6f) << "back on the pitch";
}

TEST(ComboCases, TheCameraShakeRollsAtMostOneDegreeAndEndsLevel) {
  for (int times : {3, 0}) {
    SCOPED_TRACE(times);
    Game g2;
    ready(g2, -2);
    g2.player().CameraShakeTimes = times;
    g2.player().timers.CameraShakeTimer = 0.1f;
    g2.player().setKickMode(1);
    engine::Transform& cam = engine::Camera::main()->transform();
    g2.player().DoCombo();
    float most = 0;
    int moved_frames = 0;
    for (int i = 0; i < 200; ++i) {
      g2.frames(1);
      float roll = engine::angle_between(cam.rotation(), engine::Quat::identity());
      most = std::max(most, roll);
      if (roll > 1e-4f) ++moved_frames;
    }
    EXPECT_LE(most, 1.0f + 1e-4f);
    EXPECT_EQ(cam.local_rotation(), engine::Quat::identity());
    EXPECT_EQ(g2.player().running_routines("ShakeCamera"), 0);
    if (times > 0)
      EXPECT_GT(most, 0.3f);
    else
      EXPECT_EQ(moved_frames, 0) << "a single swing toward no roll";
  }
}

TEST_F(Combo, TwoStunsOverlapWithoutExtendingEachOther) {
  PlayerController& pc = p();
  pc.SetDirectionLeft();
  g.frames(1);
  pc.stun();
  EXPECT_TRUE(pc.stunActive);
  EXPECT_EQ(g.face(), g.avatar().StunFace);
  EXPECT_TRUE(pc.stunParticle->active_self());
  EXPECT_EQ(pc.currentMoveDirection, MoveDirecion::None);
  ASSERT_EQ(g.events("stun").size(), 1u);
  EXPECT_NE(g.events("stun")[0].find("\"who\":\"player\""), std::string::npos);

  // While stunned the direction and jump controls are refused, but the joystick's steps move.
  pc.SetDirectionRight();
  EXPECT_EQ(pc.currentMoveDirection, MoveDirecion::None);
  float x = g.body().transform().position().x;
  pc.moveRight();
  EXPECT_NEAR(g.body().transform().position().x, x + tp::kMoveSpeed, 1e-5);
  pc.UnsetDirection();

  g.seconds(1);
  pc.stun();
  EXPECT_EQ(pc.running_routines("stunCor"), 2);
  g.seconds(2);  // the first stun's 3 s are up
  EXPECT_FALSE(pc.stunActive);
  EXPECT_EQ(g.face(), g.avatar().normal);
  EXPECT_FALSE(pc.stunParticle->active_self());
  EXPECT_EQ(pc.running_routines("stunCor"), 1);
  pc.SetDirectionLeft();
  EXPECT_EQ(pc.currentMoveDirection, MoveDirecion::Left) << "the second stun is still running";
  pc.UnsetDirection();
  g.seconds(1);
  EXPECT_EQ(pc.running_routines("stunCor"), 0);
  EXPECT_FALSE(pc.stunActive);
  EXPECT_EQ(g.events("stun").size(), 2u);
}

TEST_F(Combo, TheBotsComboBallStunsThroughTheZone) {
  g.bot().EnemyCombo = true;
  float x = g.body().transform().position().x;
  // The ball flies into the character's body from the right.
  g.place_ball({x + 3, -0.3f, 0});
  g.ball().set_use_gravity(false);
  g.ball().set_velocity({-8, 0, 0});
  for (int i = 0; i < 30 && !p().stunActive; ++i) g.frames(1);
  EXPECT_TRUE(p().stunActive);
  g.bot().EnemyCombo = false;
  g.ball().set_use_gravity(true);
}

}  // namespace

namespace {

// A pause during the rise holds the character and the ball where they are (each rise step
// covers a share of what is left, so a paused frame used to carry them on up); the super
// combo's gauge reads "in use" from the combo's first frame, not "ready", until it refills.
TEST_F(Combo, APauseHoldsTheRiseAndTheGaugeShowsTheComboInUseFromItsStart) {
  arm();
  engine::UISlider& gauge = *g.gauges().superComboSlider;
  ASSERT_FLOAT_EQ(gauge.value(), gauge.max_value) << "ready before";
  p().DoCombo();
  EXPECT_FLOAT_EQ(gauge.value(), 0) << "in use at once";
  g.frames(3);
  PauseManager& pause = g.find<PauseManager>();
  pause.PauseGame();
  g.frames(1);
  const engine::Vec3 body = g.body().transform().position();
  const engine::Vec3 ball = g.ball().transform().position();
  ASSERT_LT(body.y, 2.3f) << "still rising";
  g.frames(90);
  EXPECT_FLOAT_EQ(g.body().transform().position().y, body.y) << "rose while paused";
  EXPECT_FLOAT_EQ(g.ball().transform().position().y, ball.y) << "rose while paused";
  pause.UnPauseGame();
  // Through the rise, the turns and the drop, the gauge stays empty; then it refills.
  const int rise = int(std::lround(tp::kComboRise * 60));
  const int turns = int(std::lround((tp::kComboTurnBeforeShot + tp::kComboTurnAfterShot) * 60));
  for (int i = 0; i < rise + turns - 6; ++i) {
    g.frames(1);
    ASSERT_FLOAT_EQ(gauge.value(), 0) << "frame " << i << " of the combo";
  }
  EXPECT_NEAR(g.body().transform().position().y, 2.43f, 0.05f);
  g.seconds(1);
  EXPECT_GT(gauge.value(), 0) << "refilling after the combo";
  EXPECT_LT(gauge.value(), gauge.max_value);
}

}  // namespace
