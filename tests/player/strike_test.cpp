// The player's strikes on the real Game scene: the zones that arm them, their preconditions,
// the force each one gives the ball (read back from the ball's speed after one physics step),
// and the readiness cycle through the gauges.
#include "game_fixture.h"

namespace {

using player_test::angle_of;
using player_test::Game;
namespace tp = tuning::player;
namespace tw = tuning::world;

constexpr float kStep = 0.02f;

// Gravity's share of one physics step, taken out of a measured speed.
engine::Vec3 push_of(Game& g, engine::Vec3 v_after, engine::Vec3 v_before = {}) {
  return v_after - v_before - g.scene().physics().gravity() * kStep;
}

struct Struck : ::testing::Test {
  void SetUp() override {
    g.bench_bot();
    g.kick_off();
    g.place_ball({7, -1.35f, 0});
    g.stand_player_at(-4);
  }
  PlayerController& p() { return g.player(); }
  Game g;
};

TEST_F(Struck, ZonesFollowTheBallInAndOut) {
  float x = g.body().transform().position().x;
  // On the pitch just in front of the shoe: shot and kick-up armed, no header.
  g.place_ball({x + 1.1f, -1.3f, 0});
  g.frames(6);
  EXPECT_TRUE(p().canShoot);
  EXPECT_FALSE(p().canHeadKick);
  // Against the front of the head: header armed, the shoe's zones left.
  g.place_ball({x + 1.15f, -0.2f, 0});
  g.ball().set_use_gravity(false);
  g.frames(6);
  EXPECT_TRUE(p().canHeadKick);
  EXPECT_FALSE(p().canShoot);
  // Far away: nothing.
  g.place_ball({x + 5, 1, 0});
  g.frames(6);
  EXPECT_FALSE(p().canHeadKick);
  EXPECT_FALSE(p().canShoot);
  // Resting against the back of the head still counts for the shot.
  g.place_ball({x - 0.95f, -1.35f, 0});
  g.ball().set_use_gravity(true);
  g.frames(6);
  EXPECT_TRUE(p().canShoot);
}

TEST_F(Struck, ZonesKeepNoCountAndSeeOnlyTheBall) {
  engine::Object& ball = g.ball().object();
  engine::Object& bot = g.bot().object();
  TriggerControlerPlayer& shoot_zone = g.zone(TriggerTypePlayer::ShootTrigger);
  TriggerControlerPlayer& air_zone = g.zone(TriggerTypePlayer::AirKickTrigger);
  TriggerControlerPlayer& head_zone = g.zone(TriggerTypePlayer::HeadKickTrigger);
  TriggerControlerPlayer& stun_zone = g.zone(TriggerTypePlayer::StunTrigger);

  shoot_zone.on_trigger_enter(ball);
  air_zone.on_trigger_enter(ball);
  ASSERT_TRUE(p().canShoot);
  // Leaving one of the two shoe zones disarms the shot although the ball is in the other.
  air_zone.on_trigger_exit(ball);
  EXPECT_FALSE(p().canShoot);
  p().shoot();
  p().kickInAir();
  EXPECT_TRUE(p().canShootCooldown);
  EXPECT_TRUE(p().canKickCooldown);

  // Anything that is not the ball changes nothing.
  shoot_zone.on_trigger_enter(bot);
  head_zone.on_trigger_enter(bot);
  stun_zone.on_trigger_enter(bot);
  EXPECT_FALSE(p().canShoot);
  EXPECT_FALSE(p().canHeadKick);
  head_zone.on_trigger_enter(ball);
  head_zone.on_trigger_exit(bot);
  EXPECT_TRUE(p().canHeadKick);

  // The stun zone stuns only while the bot's combo ball is in flight.
  stun_zone.on_trigger_enter(ball);
  EXPECT_FALSE(p().stunActive);
  g.bot().EnemyCombo = true;
  stun_zone.on_trigger_exit(ball);
  EXPECT_FALSE(p().stunActive);
  stun_zone.on_trigger_enter(ball);
  EXPECT_TRUE(p().stunActive);
  g.bot().EnemyCombo = false;

  // Modes the zones do not use change nothing.
  p().setKickMode(3);
  p().unsetKickMode(0);
  EXPECT_TRUE(p().canHeadKick);
  EXPECT_FALSE(p().canShoot);
}

// The shot's strength and angle depend on the half the character stands in.
TEST_F(Struck, ShotAngleAndStrengthByHalf) {
  struct Case {
    float x;
    float angle, power;
  };
  const Case cases[] = {{0.0f, 60, tp::kShootPower},
                        {-0.01f, 50, 2.5f * tp::kShootPower},
                        {-4.0f, 50, 2.5f * tp::kShootPower},
                        {3.0f, 60, tp::kShootPower}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    g.stand_player_at(c.x);
    p().canShootCooldown = true;
    float x = g.body().transform().position().x;
    ASSERT_NEAR(x, c.x, 1e-4);
    // A moving ball, in front, clear of the character: the shot cancels its motion first.
    g.place_ball({x + 1.4f, -1.0f, 0});
    g.ball().set_velocity({-3, 2, 0});
    p().setKickMode(1);
    int before = g.strikes("shoot");
    p().shoot();
    EXPECT_EQ(g.strikes("shoot"), before + 1);
    EXPECT_FALSE(p().canShootCooldown);
    EXPECT_NEAR(g.ball().transform().position().x, x + 1.4f, 1e-5) << "a ball in front stays";
    g.next_step();
    engine::Vec3 push = push_of(g, g.ball().velocity());
    EXPECT_NEAR(angle_of(push), c.angle, 0.5f);
    EXPECT_NEAR(push.length(), c.power * kStep / tw::kBallMass, 0.02f * push.length());
  }
}

TEST_F(Struck, ABallBehindIsPutInFrontBeforeTheShot) {
  float x = g.body().transform().position().x;
  g.place_ball({x - 0.95f, -1.35f, 0});
  g.frames(6);
  ASSERT_TRUE(p().canShoot);
  engine::Vec3 before = g.ball().transform().position();
  p().shoot();
  engine::Vec3 after = g.ball().transform().position();
  EXPECT_NEAR(after.x, x + 1, 1e-5);
  EXPECT_EQ(after.y, before.y);
  EXPECT_EQ(after.z, before.z);
  // It leaves forward, toward the bot's goal.
  g.frames(20);
  EXPECT_GT(g.ball().velocity().x, 3);
}

TEST_F(Struck, HeaderAndKickUpAddToTheBallsMotion) {
  float x = g.body().transform().position().x;
  engine::Vec3 v0{-2, 1, 0};

  g.place_ball({x + 1.4f, 0.5f, 0});
  g.ball().set_velocity(v0);
  p().setKickMode(2);
  p().HeadKick();
  EXPECT_EQ(g.strikes("header"), 1);
  EXPECT_FALSE(p().canHeadKickCooldown);
  g.next_step();
  engine::Vec3 push = push_of(g, g.ball().velocity(), v0);
  EXPECT_NEAR(angle_of(push), 30, 0.5f);
  EXPECT_NEAR(push.length(), tp::kShootPower * kStep / tw::kBallMass, 0.03f * push.length());

  g.seconds(tp::kStrikeGap);  // any strike waits a moment after the last one
  g.place_ball({x + 1.4f, -1.0f, 0});
  g.ball().set_velocity(v0);
  p().setKickMode(1);
  p().kickInAir();
  EXPECT_EQ(g.strikes("kickup"), 1);
  EXPECT_FALSE(p().canKickCooldown);
  g.next_step();
  push = push_of(g, g.ball().velocity(), v0);
  EXPECT_NEAR(angle_of(push), 90, 0.5f);
  EXPECT_NEAR(push.length(), tp::kKickPower * kStep / tw::kBallMass, 0.03f * push.length());
}

// Each strike has its own gauge, and any strike also waits a moment after the character's last
// one: three strikes in a quarter of a second (kick-up, shot, header) and the bot's touch made
// four in 0.3 s. A strike tried within the gap is refused and keeps its readiness; a moment
// later it goes.
TEST(StrikeGap, AnyStrikeWaitsAMomentAfterTheCharactersLastOne) {
  enum Kind { Shot, Header, KickUp };
  const char* names[] = {"shoot", "header", "kickup"};
  struct Case {
    Kind first, second;
  };
  const Case cases[] = {{KickUp, Shot}, {Shot, Header}, {Header, KickUp}, {KickUp, Header}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(names[c.first]) + " then " + names[c.second]);
    Game g;
    g.bench_bot();
    g.kick_off();
    g.stand_player_at(-4);
    PlayerController& pc = g.player();
    auto strike = [&](Kind k) {
      float x = g.body().transform().position().x;
      g.place_ball(k == Header ? engine::Vec3{x + 1.2f, 0.4f, 0} : engine::Vec3{x + 1.0f, -1.35f, 0});
      pc.setKickMode(1);
      pc.setKickMode(2);
      if (k == Shot) pc.shoot();
      else if (k == Header) pc.HeadKick();
      else pc.kickInAir();
    };
    strike(c.first);
    ASSERT_EQ(g.strikes(names[c.first]), 1);
    g.frames(int(tp::kStrikeGap * 60) - 1);
    strike(c.second);
    EXPECT_EQ(g.strikes(names[c.second]), 0) << "within the gap";
    EXPECT_TRUE(c.second == Shot ? pc.canShootCooldown
                : c.second == Header ? pc.canHeadKickCooldown
                                     : pc.canKickCooldown)
        << "and still ready";
    g.frames(2);
    strike(c.second);
    EXPECT_EQ(g.strikes(names[c.second]), 1) << "after it";
  }
}

TEST_F(Struck, InTheAirOnlyTheHeaderWorks) {
  p().setKickMode(1);
  p().setKickMode(2);
  p().doJump();
  ASSERT_FALSE(p().canJump);
  p().shoot();
  p().kickInAir();
  p().HeadKick();
  EXPECT_EQ(g.strikes("shoot"), 0);
  EXPECT_EQ(g.strikes("kickup"), 0);
  EXPECT_EQ(g.strikes("header"), 1);
  EXPECT_TRUE(p().canShootCooldown);
  EXPECT_TRUE(p().canKickCooldown);
}

TEST_F(Struck, RefusedStrikesLeaveEverythingAlone) {
  struct Case {
    const char* name;
    bool zones, ready, combo, stunned;
  };
  const Case cases[] = {{"ball in no zone", false, true, false, false},
                        {"cooling down", true, false, false, false},
                        {"combo running", true, true, true, false},
                        {"stunned", true, true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerController& pc = p();
    if (c.zones) {
      pc.setKickMode(1);
      pc.setKickMode(2);
    } else {
      pc.unsetKickMode(1);
      pc.unsetKickMode(2);
    }
    pc.canShootCooldown = pc.canKickCooldown = pc.canHeadKickCooldown = c.ready;
    pc.comboTime = c.combo;
    pc.stunActive = c.stunned;
    // Behind the character, moving: a shot would move it in front and stop it.
    g.place_ball({g.body().transform().position().x - 0.8f, -1.0f, 0});
    g.ball().set_velocity({1, 2, 0});
    engine::Vec3 at = g.ball().transform().position();
    pc.shoot();
    pc.HeadKick();
    pc.kickInAir();
    EXPECT_EQ(g.events("strike").size(), 0u);
    EXPECT_EQ(g.ball().transform().position(), at);
    EXPECT_EQ(g.ball().velocity(), (engine::Vec3{1, 2, 0}));
    EXPECT_EQ(pc.canShootCooldown, c.ready);
    EXPECT_EQ(pc.canKickCooldown, c.ready);
    EXPECT_EQ(pc.canHeadKickCooldown, c.ready);
  }
  p().comboTime = p().stunActive = false;
}

// A strike's readiness comes back exactly when its gauge is full again.
TEST_F(Struck, ReadinessComesBackWithTheGauge) {
  namespace tc = tuning::controls;
  ButtonCooldownManager& m = g.gauges();
  p().setKickMode(1);
  g.place_ball({g.body().transform().position().x + 1.4f, -1.0f, 0});
  p().shoot();
  ASSERT_FALSE(p().canShootCooldown);
  EXPECT_EQ(m.shootSlider->value(), 0);
  const int frames = int(std::lround(tc::kCooldownShoot * 60));
  g.frames(frames - 1);
  EXPECT_FALSE(p().canShootCooldown);
  EXPECT_GT(m.shootSlider->value(), 0);
  EXPECT_LT(m.shootSlider->value(), tc::kCooldownShoot);
  g.frames(1);
  EXPECT_TRUE(p().canShootCooldown);
  EXPECT_EQ(m.shootSlider->value(), tc::kCooldownShoot);

  // Other gauges follow their own strikes; modes outside 1..4 set nothing.
  p().canKickCooldown = p().canHeadKickCooldown = p().comboCooldown = false;
  p().setCooldown(5);
  p().setCooldown(0);
  EXPECT_FALSE(p().canKickCooldown || p().canHeadKickCooldown || p().comboCooldown);
  p().setCooldown(2);
  p().setCooldown(3);
  p().setCooldown(4);
  EXPECT_TRUE(p().canKickCooldown && p().canHeadKickCooldown && p().comboCooldown);
}

}  // namespace

namespace {

// The scene's strengths carry the ball into the far goal, the bot off the pitch, from where each
// strike is meant to be used: the shot from the middle (either half's shot) on, the header from
// the own half, the super combo from as far back as it is allowed. A shot from the kick-off
// place, deep in the own half, comes down and dies short: long shots need following up.
TEST(StrikeReach, UnobstructedStrikesReachTheFarGoalFromTheMiddleOn) {
  enum Kind { Shot, Header, SuperCombo };
  struct Case {
    const char* name;
    float x;
    Kind kind;
    bool reaches;
  };
  const Case cases[] = {{"own-half shot from the middle", -0.5f, Shot, true},
                        {"far-half shot", 2, Shot, true},
                        {"header from the own half", -2, Header, true},
                        {"super combo from as far back as it is allowed", -5.5f, SuperCombo, true},
                        {"shot from the kick-off place", tp::kStartingX, Shot, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game g;
    g.bench_bot();
    g.kick_off();
    g.place_ball({-9.5f, 3, 0});
    g.stand_player_at(c.x);
    float x = g.body().transform().position().x;
    PlayerController& p = g.player();
    if (c.kind == Header) {
      g.place_ball({x + 1.1f, -0.1f, 0});
      g.ball().set_velocity({-2, -1, 0});  // a ball dropping onto the head
      p.setKickMode(2);
      p.HeadKick();
    } else {
      g.place_ball({x + 1.07f, -1.4f, 0});  // resting at the toe
      g.frames(3);
      ASSERT_TRUE(p.canShoot);
      if (c.kind == Shot) p.shoot();
      else p.DoCombo();
    }
    bool scored = false;
    for (int i = 0; i < 60 * 7 && !scored; ++i) {
      g.frames(1);
      for (const std::string& e : g.events("goal"))
        if (e.find("\"side\":1") != std::string::npos) scored = true;
    }
    EXPECT_EQ(scored, c.reaches);
  }
}

}  // namespace
