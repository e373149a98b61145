// The ball: goals and the score limit, the reset and throw-in after a goal, head contacts, the
// speed cap and the shadow. Goals are scored by putting the ball in play inside a goal volume
// and letting the physics find it there.
#include <algorithm>
#include <cmath>

#include "game_fixture.h"

using match_test::Game;

namespace {

float angle_of(engine::Vec3 v) {
  float a = std::atan2(v.y, v.x) * engine::kRadToDeg;
  return a < 0 ? a + 360 : a;
}

}  // namespace

TEST(Goals, EachGoalCountsForTheScorerAndShowsTheScore) {
  Game g;
  g.kick_off();
  GameController& gc = g.gc();
  g.put_ball_in("GoalRight");
  ASSERT_EQ(g.count("goal"), 1u);
  auto goal = g.events("goal").back();
  EXPECT_EQ(goal.integer("side"), 1);
  EXPECT_EQ(goal.integer("player"), 1);
  EXPECT_EQ(goal.integer("bot"), 0);
  EXPECT_EQ(gc.playerScore, 1);
  EXPECT_EQ(gc.hudPlayerScore->get_component<engine::UIText>()->text, "1");
  BallController& ball = g.ball();
  EXPECT_TRUE(ball.playerWin);
  EXPECT_FALSE(ball.enemyWin);
  EXPECT_TRUE(ball.endOfMatch);
  EXPECT_EQ(ball.object().layer(), tuning::world::kLayerBallWaiting);
  // The goal has a voice of its own, so that a head hit cannot cut it.
  ASSERT_NE(ball.goalVoice, nullptr);
  EXPECT_EQ(ball.goalVoice->clip(), art::sounds().goal);
  EXPECT_TRUE(ball.goalVoice->is_playing());

  ASSERT_TRUE(g.run_until("throwin", 60 * 5));
  g.put_ball_in("GoalLeft");
  ASSERT_EQ(g.count("goal"), 2u);
  goal = g.events("goal").back();
  EXPECT_EQ(goal.integer("side"), 2);
  EXPECT_EQ(goal.integer("player"), 1);
  EXPECT_EQ(goal.integer("bot"), 1);
  EXPECT_EQ(gc.hudEnemyScore->get_component<engine::UIText>()->text, "1");
  EXPECT_FALSE(ball.playerWin);
  EXPECT_TRUE(ball.enemyWin);
}

TEST(Goals, NothingCountsWhileTheResetRuns) {
  Game g;
  g.kick_off();
  g.put_ball_in("GoalRight");
  ASSERT_EQ(g.count("goal"), 1u);
  // Within the three seconds the ball may roll into either goal: neither counts.
  g.seconds(1);
  g.put_ball_in("GoalLeft");
  g.seconds(1);
  g.put_ball_in("GoalRight");
  EXPECT_EQ(g.count("goal"), 1u);
  EXPECT_EQ(g.gc().playerScore, 1);
  EXPECT_EQ(g.gc().EnemyScore, 0);
}

TEST(Goals, ResetBringsTheBallBackAndThrowsItTowardTheScorersSide) {
  struct Case {
    const char* goal;
    float angle;
    bool bot_starts;
  };
  const Case cases[] = {{"GoalRight", 210, false}, {"GoalLeft", 330, true}};
  for (const Case& c : cases) {
    Game g;
    g.kick_off();
    BallController& ball = g.ball();
    engine::RigidBody& body = *g.gc().ball;
    g.put_ball_in(c.goal);
    ASSERT_EQ(g.count("goal"), 1u) << c.goal;
    const int64_t goal_frame = g.events("goal").front().frame;

    // Three seconds on, the ball stands at its start, held, until the throw-in a second later.
    g.seconds(3.1);
    engine::Vec3 p = body.transform().position();
    EXPECT_NEAR(p.x, tuning::world::kBallStart.x, 1e-4) << c.goal;
    EXPECT_NEAR(p.y, tuning::world::kBallStart.y, 1e-4) << c.goal;
    EXPECT_TRUE(body.is_kinematic());
    EXPECT_TRUE(ball.endOfMatch);
    EXPECT_TRUE(g.find<EnemyController>()->endOfMatch);

    ASSERT_TRUE(g.run_until("throwin", 120));
    auto throwin = g.events("throwin").front();
    EXPECT_NEAR(throwin.number("angle").value_or(0), c.angle, 1e-4);
    EXPECT_NEAR(double(throwin.frame - goal_frame), 4 * 60, 2);
    EXPECT_NEAR(ball.directionBallNewMatch.x, std::cos(c.angle * engine::kDegToRad), 1e-5);
    EXPECT_NEAR(ball.directionBallNewMatch.y, std::sin(c.angle * engine::kDegToRad), 1e-5);
    EXPECT_FALSE(ball.endOfMatch);
    EXPECT_EQ(ball.object().layer(), 0);
    EnemyController& bot = *g.find<EnemyController>();
    EXPECT_FALSE(bot.endOfMatch);
    EXPECT_EQ(bot.startOfMatch, c.bot_starts);

    // The force acts during the next physics step.
    uint64_t steps = g.eng.scene().physics().steps();
    while (g.eng.scene().physics().steps() == steps) g.frames(1);
    engine::Vec3 v = body.velocity();
    EXPECT_NEAR(angle_of(v), c.angle, 3) << c.goal;
    EXPECT_GT(v.length(), 3) << c.goal;
  }
}

TEST(ScoreLimit, TheGoalThatReachesItEndsTheMatchForEitherSide) {
  struct Case {
    const char* goal;
    int winner;
  };
  const Case cases[] = {{"GoalRight", 1}, {"GoalLeft", 2}};
  for (const Case& c : cases) {
    Game g;
    g.kick_off();
    GameController& gc = g.gc();
    ASSERT_EQ(gc.scoreLimit, 5);
    gc.playerScore = 4;
    gc.EnemyScore = 4;
    g.hold_ball();
    g.seconds(2);
    const float clock = gc.ThrophyTimer->value();

    g.put_ball_in(c.goal);
    ASSERT_EQ(g.count("goal"), 1u);
    ASSERT_EQ(g.count("finish"), 1u);
    auto goal = g.events("goal").front();
    auto finish = g.events("finish").front();
    EXPECT_EQ(finish.frame, goal.frame) << "the limit ends the match at once";
    EXPECT_EQ(finish.integer("winner"), c.winner);
    EXPECT_TRUE(gc.gameIsFinished);
    auto& hud = c.winner == 1 ? gc.hudPlayerScore : gc.hudEnemyScore;
    EXPECT_EQ(hud->get_component<engine::UIText>()->text, "5");

    // The clock stops, and a goal in the two seconds before the panel counts for nothing.
    g.seconds(1);
    g.put_ball_in(c.winner == 1 ? "GoalLeft" : "GoalRight");
    ASSERT_TRUE(g.run_until("panel", 120));
    EXPECT_NEAR(g.events("panel").front().t - finish.t, 2, 1e-6);
    EXPECT_EQ(g.events("panel").front().integer("winner"), c.winner);
    EXPECT_FLOAT_EQ(gc.ThrophyTimer->value(), clock);
    EXPECT_EQ(g.count("goal"), 1u);
    EXPECT_EQ(gc.playerScore + gc.EnemyScore, 9);
    EXPECT_EQ(gc.winPanel->active_self(), c.winner == 1);
    EXPECT_EQ(gc.losePanel->active_self(), c.winner == 2);

    // The reset still runs, and then holds the ball at its start for good.
    g.seconds(3);
    EXPECT_EQ(g.count("throwin"), 0u);
    engine::RigidBody& body = *gc.ball;
    EXPECT_TRUE(body.is_kinematic());
    EXPECT_NEAR(body.transform().position().y, tuning::world::kBallStart.y, 1e-4);
    EXPECT_FALSE(g.ball().endOfMatch);
    EXPECT_EQ(g.count("finish"), 1u);
  }
}

TEST(ScoreLimit, AGoalAfterTheTimeUpStillCountsAndCanEndTheMatch) {
  // One short of the limit when the clock runs out: the goal in the last second ends the match
  // by the limit, and the clock's own decision never comes.
  Game g;
  g.kick_off();
  GameController& gc = g.gc();
  g.hold_ball();
  gc.EnemyScore = 4;
  gc.playerScore = 1;
  ASSERT_TRUE(g.run_until("timeup", 60 * 61));
  g.seconds(0.5);
  g.put_ball_in("GoalLeft");
  ASSERT_EQ(g.count("goal"), 1u);
  ASSERT_TRUE(g.run_until("panel", 200));
  EXPECT_EQ(g.count("finish"), 1u);
  EXPECT_EQ(g.events("finish").front().frame, g.events("goal").front().frame);
  g.seconds(3);
  EXPECT_EQ(g.count("finish"), 1u);
  EXPECT_EQ(g.events("panel").front().integer("bot"), 5);
}

TEST(ScoreLimit, AGoalAfterTheTimeUpThatLeavesALeadChangesTheDecision) {
  Game g;
  g.kick_off();
  GameController& gc = g.gc();
  g.hold_ball();
  gc.playerScore = 2;
  gc.EnemyScore = 2;
  ASSERT_TRUE(g.run_until("timeup", 60 * 61));
  g.put_ball_in("GoalRight");
  ASSERT_EQ(g.count("goal"), 1u);
  ASSERT_TRUE(g.run_until("panel", 200));
  auto panel = g.events("panel").front();
  EXPECT_EQ(panel.integer("winner"), 1);
  EXPECT_EQ(panel.integer("player"), 3);
}

TEST(Goals, NoneCountsOnceTheMatchIsFinishing) {
  Game g;
  g.kick_off();
  g.hold_ball();
  ASSERT_TRUE(g.run_until("finish", 60 * 62));
  g.put_ball_in("GoalRight");
  g.seconds(1);
  EXPECT_EQ(g.count("goal"), 0u);
  EXPECT_EQ(g.gc().playerScore, 0);
  EXPECT_FALSE(g.ball().endOfMatch) << "no reset starts";
}

TEST(Ball, SpeedIsCappedAtTenKeepingItsDirection) {
  struct Case {
    engine::Vec3 v;
    float expect;
  };
  const Case cases[] = {
      {{15, 0, 0}, 10}, {{-9, 12, 0}, 10}, {{9.9f, 0, 0}, 9.9f}, {{0, -10, 0}, 10}};
  for (const Case& c : cases) {
    Game g;
    g.kick_off();
    engine::RigidBody& body = *g.gc().ball;
    // High in the middle with gravity off: only the cap changes the velocity.
    body.set_use_gravity(false);
    body.transform().set_position({0, 2, 0});
    body.set_velocity(c.v);
    uint64_t steps = g.eng.scene().physics().steps();
    while (g.eng.scene().physics().steps() == steps) g.frames(1);
    engine::Vec3 v = body.velocity();
    // The step itself takes off a little for the ball's air drag.
    float after_drag = c.expect * (1 - tuning::world::kBallDrag * g.eng.time().fixed_delta_time());
    EXPECT_NEAR(v.length(), after_drag, 0.01f) << c.v.x << "," << c.v.y;
    EXPECT_NEAR(angle_of(v), angle_of(c.v), 0.05f) << c.v.x << "," << c.v.y;
  }
}

TEST(Ball, ShadowFollowsOnThePitch) {
  Game g;
  g.kick_off();
  engine::RigidBody& body = *g.gc().ball;
  body.set_use_gravity(false);
  body.transform().set_position({3.5f, 2, 0});
  body.set_velocity({0, 0, 0});
  g.frames(3);
  engine::Transform& shadow = g.ball().ballShadow->transform();
  EXPECT_NEAR(shadow.position().x, 3.5f, 1e-4);
  EXPECT_FLOAT_EQ(shadow.position().y, -1.8f);
  EXPECT_FLOAT_EQ(shadow.position().z, 0.1f);
  EXPECT_EQ(shadow.local_scale(), (engine::Vec3{1.5f, 0.75f, 0.001f}));
}

TEST(Ball, HeadContactPlaysAHeadSoundAndLeavesAHitEffect) {
  for (const char* tag : {"PlayerHead", "EnemyHead"}) {
    Game g;
    g.kick_off();
    engine::Object* head = g.eng.scene().find_with_tag(tag);
    ASSERT_NE(head, nullptr);
    engine::RigidBody& body = *g.gc().ball;
    // A hair above the head, falling onto it: it touches at the next physics step, before
    // any strike the head's zones may set off can act.
    CharacterShape shape;
    engine::Vec3 top = head->transform().position() + shape.head_center +
                       engine::Vec3{0, shape.head_radius + tuning::world::kBallRadius + 0.02f, 0};
    body.transform().set_position(top);
    body.set_velocity({0, -6, 0});
    bool hit = false;
    for (int i = 0; i < 30 && !hit; ++i) {
      g.frames(1);
      hit = g.shown("hitGfx");
    }
    EXPECT_TRUE(hit) << tag;
    const auto& heads = art::sounds().head_hits;
    auto* src = body.object().get_component<engine::SoundSource>();
    ASSERT_NE(src->playing_clip(), nullptr);
    EXPECT_NE(std::find(heads.begin(), heads.end(), src->playing_clip()), heads.end()) << tag;
  }
}
