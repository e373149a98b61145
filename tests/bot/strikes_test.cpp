// The bot's strikes, super combo, stun and camera shake, on the real physics.
#include <gtest/gtest.h>

#include <set>

#include "bot_fixture.h"
#include "engine/camera.h"

namespace {

using D = Direction2Move;
constexpr float kStep = 0.02f;
constexpr float kG = 9.81f;

// (BotGame::quiet_bot: the bot at x = 1 deciding nothing by itself; the ball floats with no
// gravity in these tests, so a strike's push is all of its velocity.)

// The speed a force of `power` gives the ball in one physics step.
float one_step_speed(float power) { return power * kStep / tuning::world::kBallMass; }

TEST(BotShot, StandingShotFromBehindPutsTheBallInFrontAndLiftsItAt45) {
  BotGame g(4);
  g.quiet_bot({0, 0, 0});
  EnemyController& bot = *g.bot;
  float x = g.bot_x();
  g.place_ball({x + 0.3f, 2.5f, 0});  // behind the bot, above its head
  bot.canShoot = true;
  bot.shoot();
  EXPECT_FLOAT_EQ(g.ball_object->transform().position().x, x - 0.5f);
  EXPECT_FALSE(bot.canShootCooldown);
  EXPECT_EQ(g.count_trace("\"event\":\"strike\",\"by\":\"bot\",\"kind\":\"shoot\""), 1);
  g.run_steps(1);
  engine::Vec3 v = g.ball->velocity();
  engine::Vec3 expect = engine::direction(135) * one_step_speed(bot.shootPower);
  EXPECT_NEAR(v.x, expect.x, 0.05f);
  EXPECT_NEAR(v.y, expect.y, 0.05f);
}

TEST(BotShot, InTheAirOnlyABallBehindIsShotLowAndTheRefusalKeepsReadiness) {
  BotGame g(4);
  g.quiet_bot({0, 0, 0});
  EnemyController& bot = *g.bot;
  bot.canShoot = true;
  bot.canJump = false;  // airborne
  float x = g.bot_x();

  g.place_ball({x - 1, 2.5f, 0}, {1, 0, 0});  // in front
  bot.shoot();
  EXPECT_TRUE(bot.canShootCooldown);
  EXPECT_FALSE(g.ball->is_kinematic());
  EXPECT_EQ(g.ball->velocity(), (engine::Vec3{1, 0, 0}));
  EXPECT_EQ(g.count_trace("\"kind\":\"shoot\""), 0);

  g.place_ball({x + 0.2f, 2.5f, 0});  // behind
  bot.shoot();
  EXPECT_FALSE(bot.canShootCooldown);
  g.run_steps(1);
  engine::Vec3 v = g.ball->velocity();
  engine::Vec3 expect = engine::direction(190) * one_step_speed(bot.shootPower);
  EXPECT_NEAR(v.x, expect.x, 0.05f);
  EXPECT_NEAR(v.y, expect.y, 0.05f);
}

// With the rules' own waits (a level may make them longer).
TEST(BotShot, ShotsAreAFifthOfASecondApartHeadersAreNot) {
  BotGame g(4, [](engine::Scene&, EnemyController& bot) {
    bot.shotReadySeconds = 0.2f;
    bot.strikeGapSeconds = 0;
  });
  g.quiet_bot({0, 0, 0});
  EnemyController& bot = *g.bot;
  bot.canShoot = true;
  float x = g.bot_x();
  int shots = 0, frames_between = 0, first = -1;
  for (int f = 0; f < 60; ++f) {
    g.place_ball({x - 1, 2.5f, 0});
    bot.shoot();
    int now = g.count_trace("\"kind\":\"shoot\"");
    if (now > shots) {
      if (first >= 0 && frames_between == 0) frames_between = f - first;
      if (first < 0) first = f;
      shots = now;
    }
    g.eng.run_frame();
  }
  EXPECT_EQ(frames_between, 12) << "0.2 s";
  EXPECT_EQ(shots, 5);

  for (int i = 0; i < 3; ++i) bot.HeadKick();
  EXPECT_EQ(g.count_trace("\"kind\":\"header\""), 3);
}

TEST(BotShot, TheHeaderStopsTheBallAndSendsItAt160WithTheShotsPower) {
  BotGame g(4);
  g.quiet_bot({0, 0, 0});
  EnemyController& bot = *g.bot;
  g.place_ball({g.bot_x() - 3, 2.5f, 0}, {4, -3, 0});
  bot.HeadKick();
  g.run_steps(1);
  engine::Vec3 v = g.ball->velocity();
  engine::Vec3 expect = engine::direction(160) * one_step_speed(bot.shootPower);
  EXPECT_NEAR(v.x, expect.x, 0.05f);
  EXPECT_NEAR(v.y, expect.y, 0.05f);
}

TEST(BotKickUp, OnlyStandingWithTheBallInTheZoneAndHalfASecondApart) {
  struct Case {
    const char* what;
    bool can_shoot, can_jump, ready;
    bool kicks;
  } cases[] = {{"all set", true, true, true, true},
               {"airborne", true, false, true, false},
               {"ball outside the shot zone", false, true, true, false},
               {"within 0.5 s of the last one", true, true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BotGame g(4);
    g.quiet_bot({0, 0, 0});
    EnemyController& bot = *g.bot;
    g.place_ball({g.bot_x() - 3, 2.5f, 0}, {2, 0, 0});
    bot.canShoot = c.can_shoot;
    bot.canJump = c.can_jump;
    bot.canKickCooldown = c.ready;
    bot.kickInAir();
    EXPECT_EQ(g.count_trace("\"kind\":\"kickup\""), c.kicks ? 1 : 0);
    g.run_steps(1);
    if (c.kicks)
      EXPECT_NEAR(g.ball->velocity().y, one_step_speed(bot.kickPower), 0.05f);
    else
      EXPECT_NEAR(g.ball->velocity().x, 2, 0.05f);
  }

  BotGame g(4);
  g.quiet_bot({0, 0, 0});
  EnemyController& bot = *g.bot;
  bot.canShoot = true;
  bot.kickInAir();
  g.eng.run_frames(29);
  EXPECT_FALSE(bot.canKickCooldown);
  g.eng.run_frames(2);
  EXPECT_TRUE(bot.canKickCooldown);
}

// --- Super combo ---

// A bot armed for a super combo, with the ball against its shoe, `timers` as given.
void armed_for_super_combo(BotGame& g) {
  g.play();
  g.place_player(-6);
  g.place_bot(1);
  g.bot->MovingDir = D::none;
  g.bot->comboTimer = true;
  g.place_ball({-9, 3.5f, 0});
  g.eng.run_frames(20);
  g.bot->comboTimer = false;
  g.place_ball({g.bot_x() - 1.2f, -1.4f, 0});
  g.ball->set_use_gravity(true);
  g.bot->canShoot = true;
  g.bot->CanSuperCombo = true;
}

BotGame::Tweak instant_combo() {
  return [](engine::Scene& s, EnemyController& bot) {
    bot.timers = Timers{};
    s.for_each_component<TriggerManagerBot>([](TriggerManagerBot& z) { z.shootChance = 1; });
  };
}

TEST(BotSuperCombo, WithNoPhaseLengthsStartShotAndDropAreOneFrame) {
  BotGame g(4, instant_combo());
  armed_for_super_combo(g);
  EnemyController& bot = *g.bot;
  g.eng.run_frames(1);  // frame 0
  EXPECT_EQ(g.count_trace("\"by\":\"bot\",\"kind\":\"combo\""), 1);
  EXPECT_FALSE(bot.CanSuperCombo);
  EXPECT_TRUE(bot.comboTimer);
  EXPECT_TRUE(bot.EnemyCombo);
  EXPECT_FALSE(bot.comboCooldown);
  EXPECT_FALSE(bot.enemyRB->is_kinematic()) << "already thrown back down";
  EXPECT_FALSE(g.ball->is_kinematic());
  EXPECT_LT(engine::angle_between(bot.transform().local_rotation(),
                                  engine::Quat::euler(90, 90, 90)),
            0.01f);
  EXPECT_FALSE(bot.ComboParticlePlayer->active_self());
  EXPECT_TRUE(bot.ComboParticleBall->active_self());
  EXPECT_EQ(bot.MovingDir, D::none);

  g.eng.run_frames(29);  // to frame 29
  EXPECT_EQ(bot.MovingDir, D::none);
  g.eng.run_frames(1);  // frame 30: a new walking direction
  EXPECT_NE(bot.MovingDir, D::none);
  g.eng.run_frames(59);  // to frame 89
  EXPECT_TRUE(bot.comboTimer);
  EXPECT_TRUE(bot.EnemyCombo);
  g.eng.run_frames(1);  // frame 90
  EXPECT_FALSE(bot.comboTimer);
  EXPECT_FALSE(bot.EnemyCombo);
  EXPECT_FALSE(bot.ComboParticleBall->active_self());

  // Ready again 10 s after the readiness timer started at frame 60.
  g.eng.run_frames(569);  // to frame 659
  EXPECT_FALSE(bot.comboCooldown);
  g.eng.run_frames(1);  // frame 660
  EXPECT_TRUE(bot.comboCooldown);
}

TEST(BotSuperCombo, PhasesTakeTheirLengthsRoundedUpToFrames) {
  BotGame g(4, [](engine::Scene& s, EnemyController& bot) {
    bot.timers.ComboBallKickTimer = 0.5f;               // 30 frames
    bot.timers.ComboRotationBeforeShootTimer = 0.31f;   // 18.6 -> 19 frames
    bot.timers.ComboRotationAfterShootTimer = 0.2f;     // 12 frames
    s.for_each_component<TriggerManagerBot>([](TriggerManagerBot& z) { z.shootChance = 1; });
  });
  armed_for_super_combo(g);
  EnemyController& bot = *g.bot;
  float x = g.bot_x();
  g.eng.run_frames(1);  // frame 0
  EXPECT_TRUE(bot.enemyRB->is_kinematic());
  EXPECT_TRUE(g.ball->is_kinematic());
  EXPECT_FLOAT_EQ(g.ball_object->transform().position().x, x - 1.5f);
  EXPECT_TRUE(bot.ComboParticlePlayer->active_self());
  g.eng.run_frames(30);  // frames 1-30: the rise ended at the close of frame 29
  EXPECT_NEAR(g.ball_object->transform().position().y, 2.77f, 0.1f);
  EXPECT_NEAR(bot.transform().position().y, 2.43f, 0.1f);
  EXPECT_EQ(g.count_trace("\"kind\":\"combo\""), 0);
  g.eng.run_frames(17);  // to frame 47: still turning back
  EXPECT_EQ(g.count_trace("\"kind\":\"combo\""), 0);
  EXPECT_LT(engine::angle_between(bot.transform().rotation(), engine::Quat::euler(-50, 90, 90)),
            10.0f);
  g.eng.run_frames(1);  // frame 48: the shot, at its close
  EXPECT_EQ(g.count_trace("\"kind\":\"combo\""), 1);
  EXPECT_TRUE(bot.EnemyCombo);
  EXPECT_LT(engine::angle_between(bot.transform().rotation(), engine::Quat::euler(-150, 90, 90)),
            0.01f)
      << "the follow-through starts from -150";
  g.eng.run_frames(11);  // to frame 59
  EXPECT_TRUE(bot.enemyRB->is_kinematic());
  g.eng.run_frames(1);  // frame 60: thrown down, upright (61 frames in all)
  EXPECT_FALSE(bot.enemyRB->is_kinematic());
  EXPECT_LT(engine::angle_between(bot.transform().local_rotation(),
                                  engine::Quat::euler(90, 90, 90)),
            0.01f);
}

// The velocity the combo shot gives the ball, with the aim point `aim_from_ball` away from the
// ball at the moment of the shot.
engine::Vec3 combo_shot(engine::Vec3 aim_from_ball) {
  BotGame g(4, instant_combo());
  armed_for_super_combo(g);
  // The ball high, so that nothing touches it: with no rise it is shot from where it is.
  engine::Vec3 at{g.bot_x() - 1.5f, 2.77f, 0};
  g.place_ball({at.x + 0.3f, at.y, 0});
  g.ball->set_use_gravity(true);
  g.bot->GoalDirection->transform().set_position(at + aim_from_ball);
  g.eng.run_frames(1);
  EXPECT_EQ(g.count_trace("\"kind\":\"combo\""), 1);
  g.run_steps(1);
  return g.ball->velocity() + engine::Vec3{0, kG * kStep, 0};
}

TEST(BotSuperCombo, ShotAngleGrowsWithTheDistanceToTheAimPoint) {
  struct Case {
    engine::Vec3 aim;
    float angle;
  } cases[] = {{{0, 0, 0}, 110},                 // at the aim point: steep
               {{-9.3333f, 0, 0}, 180},          // flat at about 9.33
               {{-6, -8, 0}, 185},               // distance 10: below the horizontal
               {{4, 0, 0}, 140}};
  for (const Case& c : cases) {
    engine::Vec3 v = combo_shot(c.aim);
    EXPECT_NEAR(v.length(), 600 * kStep / tuning::world::kBallMass, 0.05f);
    EXPECT_NEAR(angle_of(v), c.angle, 0.1f) << c.aim.x << ", " << c.aim.y;
  }
}

TEST(BotSuperCombo, RefusedWhereTheRulesSaySo) {
  struct Case {
    const char* what;
    float bot_x;
    bool can_jump, ready, player_combo;
    bool starts;
  } cases[] = {{"all set", 1, true, true, false, true},
               {"short of x = -4 (after its step right)", -4.2f, true, true, false, false},
               {"just past -4", -3.95f, true, true, false, true},
               {"airborne", 1, false, true, false, false},
               {"not ready", 1, true, false, false, false},
               {"the player's combo is on", 1, true, true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BotGame g(4, instant_combo());
    armed_for_super_combo(g);
    // Airborne for real: a bot standing on the turf has landed, whatever its flag says.
    g.place_bot(c.bot_x, g.bot->transform().position().y + (c.can_jump ? 0 : 1.5f));
    g.place_ball({c.bot_x - 1.2f, -1.4f, 0});
    g.bot->canJump = c.can_jump;
    g.bot->comboCooldown = c.ready;
    g.bot->PlayerComboStart = c.player_combo;
    g.eng.run_frames(1);
    EXPECT_EQ(g.count_trace("\"kind\":\"combo\""), c.starts ? 1 : 0);
  }
}

TEST(BotSuperCombo, TheComboBallStunsThePlayer) {
  BotGame g(4, instant_combo());
  armed_for_super_combo(g);
  EnemyController& bot = *g.bot;
  // The ball is fired flat along the turf at the player standing in front of the bot.
  g.place_player(g.bot_x() - 5);
  engine::Vec3 at{g.bot_x() - 1.5f, -1.4f, 0};
  bot.GoalDirection->transform().set_position(at + engine::Vec3{-9.3333f, 0, 0});
  g.eng.run_frames(1);
  ASSERT_TRUE(bot.EnemyCombo);
  // (Up to the hit: a lively ball may bounce back in off the player while the combo lasts.)
  for (int i = 0; i < 60 && !g.player->stunActive; ++i) g.eng.run_frame();
  EXPECT_EQ(g.count_trace("\"event\":\"stun\",\"who\":\"player\""), 1);
  EXPECT_TRUE(g.player->stunActive);
}

TEST(BotSuperCombo, TheCameraShakeRollsAtMostADegreeAndEndsLevel) {
  BotGame g(4, [](engine::Scene& s, EnemyController& bot) {
    bot.timers = Timers{};
    bot.timers.CameraShakeTimer = 0.05f;  // 3 frames a swing
    bot.CameraShakeTimes = 2;             // 5 swings: 15 frames
    s.for_each_component<TriggerManagerBot>([](TriggerManagerBot& z) { z.shootChance = 1; });
  });
  armed_for_super_combo(g);
  engine::Transform& cam = engine::Camera::main()->transform();
  g.eng.run_frames(1);
  float most = 0;
  for (int f = 0; f < 13; ++f) {
    most = std::max(most, engine::angle_between(cam.rotation(), engine::Quat::identity()));
    g.eng.run_frame();
  }
  EXPECT_GT(most, 0.3f);
  EXPECT_LE(most, 1.0001f);
  EXPECT_GT(g.bot->running_routines("ShakeCamera"), 0);
  g.eng.run_frames(1);
  EXPECT_EQ(g.bot->running_routines("ShakeCamera"), 0);
  EXPECT_EQ(cam.local_rotation(), engine::Quat::identity());
}

// --- Stun ---

TEST(BotStun, ThreeSecondsStillThenARandomWayAndThePlayersComboFlagCleared) {
  std::set<D> after;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    BotGame g(seed);
    g.play();
    g.place_ball({-6, 3, 0}, {0, 0.5f, 0});
    EnemyController& bot = *g.bot;
    bot.PlayerCombo = true;
    bot.stun();
    EXPECT_TRUE(bot.stunActive);
    EXPECT_EQ(bot.MovingDir, D::none);
    EXPECT_TRUE(bot.stunParticle->active_self());
    EXPECT_EQ(bot.myHead->drawn_material()->main_texture,
              bot.availableAvatars[size_t(bot.selecetedAvatarIndex)].StunFace);
    EXPECT_EQ(g.count_trace("\"event\":\"stun\",\"who\":\"bot\""), 1);
    float x = g.bot_x();
    g.eng.run_frames(179);
    EXPECT_TRUE(bot.stunActive);
    EXPECT_TRUE(bot.PlayerCombo);
    EXPECT_NEAR(g.bot_x(), x, 1e-3f) << "stands while stunned";
    g.eng.run_frames(1);
    EXPECT_FALSE(bot.stunActive);
    EXPECT_FALSE(bot.PlayerCombo);
    EXPECT_FALSE(bot.stunParticle->active_self());
    EXPECT_EQ(bot.myHead->drawn_material()->main_texture,
              bot.availableAvatars[size_t(bot.selecetedAvatarIndex)].normal);
    EXPECT_NE(bot.MovingDir, D::none);
    after.insert(bot.MovingDir);
  }
  EXPECT_EQ(after, (std::set<D>{D::left, D::right})) << "both ways come up";
}

TEST(BotStun, TheSameSeedPicksTheSameWay) {
  auto way = [](uint64_t seed) {
    BotGame g(seed);
    g.play();
    g.bot->stun();
    g.eng.run_frames(180);
    return g.bot->MovingDir;
  };
  for (uint64_t seed : {3u, 8u}) EXPECT_EQ(way(seed), way(seed));
}

TEST(BotStun, ASecondStunDoesNotExtendTheFirst) {
  BotGame g(4);
  g.play();
  EnemyController& bot = *g.bot;
  bot.stun();
  g.eng.run_frames(60);
  bot.PlayerCombo = true;
  bot.stun();
  g.eng.run_frames(120);  // the first ends
  EXPECT_FALSE(bot.stunActive);
  EXPECT_FALSE(bot.PlayerCombo);
  bot.PlayerCombo = true;
  g.eng.run_frames(60);  // the second ends
  EXPECT_FALSE(bot.PlayerCombo);
  EXPECT_EQ(g.count_trace("\"who\":\"bot\""), 2);
}

}  // namespace
