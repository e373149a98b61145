// The pitch as the ball meets it: walls and ceiling keep it in, the crossbars shed it forward,
// and the waiting ball's layer rests on the pitch but passes through the characters.
#include <cmath>

#include "game_fixture.h"

using match_test::Game;
namespace tw = tuning::world;

namespace {

// The ball in play at `p` with velocity `v`, after the kick-off.
engine::RigidBody& throw_ball(Game& g, engine::Vec3 p, engine::Vec3 v) {
  engine::RigidBody& b = *g.gc().ball;
  b.object().set_layer(tw::kLayerBall);
  b.set_kinematic(false);
  b.set_use_gravity(true);
  b.transform().set_position(p);
  b.set_velocity(v);
  return b;
}

}  // namespace

TEST(Pitch, WallsAndCeilingKeepTheBallIn) {
  Game g;
  g.kick_off();
  // Balls fired at the cap toward the walls, the corners and the ceiling, from all over.
  const engine::Vec3 from[] = {{0, 3.5f, 0}, {-7, 0, 0}, {7, 3, 0}, {9.5f, -1, 0}};
  for (engine::Vec3 p : from) {
    for (float deg = 0; deg < 360; deg += 30) {
      engine::RigidBody& b = throw_ball(g, p, engine::direction(deg) * 10);
      float highest = -100, widest = 0;
      for (int i = 0; i < 90; ++i) {
        g.frames(1);
        engine::Vec3 q = b.transform().position();
        highest = std::max(highest, q.y);
        widest = std::max(widest, std::fabs(q.x));
      }
      // A fast ball sinks into a wall by a few hundredths before it comes back.
      const float give = 0.15f;
      EXPECT_LE(widest, tw::kWallX - tw::kBallRadius + give) << p.x << "," << p.y << " " << deg;
      EXPECT_LE(highest, tw::kCeilingY - tw::kBallRadius + give) << p.x << "," << p.y << " " << deg;
      EXPECT_GE(b.transform().position().y, tw::kFieldTop + tw::kBallRadius - give);
    }
  }
}

TEST(Pitch, ABallOnACrossbarRollsOffOntoThePitch) {
  for (int side : {-1, 1}) {
    // Dropped on the front, the middle and the back of the bar (the back touching the wall).
    for (float along : {0.2f, 0.8f, 1.35f}) {
      Game g;
      g.kick_off();
      // The characters stand still, so that nothing but the bar moves the ball.
      g.find<PlayerController>()->set_enabled(false);
      g.find<EnemyController>()->set_enabled(false);
      float x = side * (tw::kGoalMouthX + along);
      engine::RigidBody& b = throw_ball(g, {x, 2.4f, 0}, {0, 0, 0});
      g.seconds(4);
      engine::Vec3 q = b.transform().position();
      EXPECT_LT(std::fabs(q.x), tw::kGoalMouthX) << side << " " << along << ": x " << q.x;
      EXPECT_LT(q.y, 0) << side << " " << along << ": it stayed up on the bar";
      EXPECT_EQ(g.count("goal"), 0u) << "off the roof is not into the net";
    }
  }
}

TEST(Layers, TheWaitingBallRestsOnThePitchAndPassesThroughTheCharacters) {
  Game g;
  g.kick_off();
  engine::Object* head = g.eng.scene().find_with_tag("PlayerHead");
  ASSERT_NE(head, nullptr);
  const float drop_x = head->transform().position().x;
  engine::RigidBody& b = throw_ball(g, head->transform().position() + engine::Vec3{0, 2.5f, 0},
                                    {0, -3, 0});
  b.object().set_layer(tw::kLayerBallWaiting);
  auto* pc = head->get_component<PlayerController>();
  bool touched = false, zoned = false;
  float lowest = 100;
  for (int i = 0; i < 300; ++i) {
    g.frames(1);
    touched |= g.shown("hitGfx");
    zoned |= pc->canHeadKick || pc->canShoot;
    lowest = std::min(lowest, b.transform().position().y);
  }
  EXPECT_FALSE(touched);
  EXPECT_FALSE(zoned);
  // Through the character to the pitch, where it bounces and settles.
  EXPECT_NEAR(lowest, tw::kFieldTop + tw::kBallRadius, 0.1f);
  EXPECT_LT(b.transform().position().y, tw::kFieldTop + tw::kBallRadius + 0.2f);
  EXPECT_NEAR(b.transform().position().x, drop_x, 0.3f) << "it fell straight through";
  EXPECT_EQ(g.count("goal"), 0u);

  // On the layer of play the same drop meets the head.
  g.seconds(1);
  throw_ball(g, head->transform().position() + engine::Vec3{0, 2.5f, 0}, {0, -3, 0});
  bool hit = false;
  for (int i = 0; i < 60 && !hit; ++i) {
    g.frames(1);
    hit = g.shown("hitGfx");
  }
  EXPECT_TRUE(hit);
}
