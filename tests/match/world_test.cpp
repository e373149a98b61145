// The pitch as the ball meets it: walls and ceiling keep it in, the nets above the goals send
// it back down in front of them, and the waiting ball's layer rests on the pitch but passes
// through the characters. And the sky's strip as it is drawn.
#include <cmath>

#include "game_fixture.h"
#include "match/match_options.h"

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

// Above each goal a net closes the end of the pitch: a ball sent over the crossbar comes back
// down in front of the goal, and nothing is left up above the goal where a ball could lie.
TEST(Pitch, NothingStaysUpAboveAGoal) {
  for (int side : {-1, 1}) {
    SCOPED_TRACE(side);
    // Lobbed at the net from the pitch, dropped against it from under the ceiling, and fired
    // at the crossbar's front end and at the corner where the net meets the ceiling.
    struct Throw {
      engine::Vec3 from, v;
    };
    const float m = tw::kGoalMouthX;
    const Throw throws[] = {{{side * 3.0f, 1.0f, 0}, {side * 6.0f, 8.0f, 0}},
                            {{side * (m - 0.45f), tw::kCeilingY - 0.5f, 0}, {0, 0, 0}},
                            {{side * 6.0f, tw::kCrossbarY + 0.1f, 0}, {side * 10.0f, 0, 0}},
                            {{side * 5.0f, 2.0f, 0}, {side * 8.0f, 6.0f, 0}}};
    for (const Throw& t : throws) {
      Game g;
      g.kick_off();
      // The characters stand still, so that nothing but the goal's frame moves the ball.
      g.find<PlayerController>()->set_enabled(false);
      g.find<EnemyController>()->set_enabled(false);
      engine::RigidBody& b = throw_ball(g, t.from, t.v);
      bool above = false;
      for (int i = 0; i < 60 * 4; ++i) {
        g.frames(1);
        engine::Vec3 q = b.transform().position();
        above |= std::fabs(q.x) > m + 0.05f && q.y > tw::kCrossbarY;
      }
      engine::Vec3 q = b.transform().position();
      EXPECT_FALSE(above) << "the ball got in over the crossbar from " << t.from.x;
      EXPECT_LT(q.y, 0) << "it stayed up, at " << q.x << ", " << q.y;
    }
  }
}

// A character high up by a goal's end (as a super combo near the goal leaves it, or a jump
// off the other character's head) that walks on toward the goal bumps into the net and comes
// down onto the turf: it can never get up onto the goal (walking places the body, and an open
// roof, even a steep one, could be climbed so).
TEST(Pitch, ACharacterCannotGetUpOntoAGoal) {
  for (int side : {-1, 1}) {
    SCOPED_TRACE(side);
    Game g;
    g.kick_off();
    PlayerController& p = *g.find<PlayerController>();
    g.find<EnemyController>()->set_enabled(false);
    engine::Transform& body = p.transform();
    body.set_position({side * (tw::kGoalMouthX - 0.9f), 2.43f, 0});
    // (Walking on into the net it presses into it, since walking places the body, and may hang
    // on the crossbar's front end for as long as it keeps walking; once it stops it comes down.)
    // It walks as the keys and the movement area make it walk: its own step, every frame.
    for (int i = 0; i < 60 * 3; ++i) {
      if (side > 0) p.SetDirectionRight(); else p.SetDirectionLeft();
      g.frames(1);
    }
    p.UnsetDirection();
    g.seconds(1);
    EXPECT_NEAR(body.position().y, tw::kCharacterY, 0.15f) << "it stayed up by the goal";
    EXPECT_LT(std::fabs(body.position().x), tw::kGoalMouthX) << "it is not in front of the goal";
    EXPECT_TRUE(p.canJump) << "it did not land on the pitch";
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

// The strip that drifts across the sky repeats its picture at the picture's own proportions
// (the tiles were once drawn more than half again as tall as painted), for every arena.
TEST(Scenery, TheSkyStripKeepsItsPicturesProportions) {
  for (int arena = 0; arena < int(art::arenas().size()); ++arena) {
    SCOPED_TRACE(arena);
    Game g;
    g.eng.settings().set_int(keys::FieldIndex, arena);
    g.load();
    g.frames(1);
    const engine::Renderer* strip = g.object("Scroller").get_component<engine::Renderer>();
    ASSERT_NE(strip, nullptr);
    const engine::Material* m = strip->drawn_material();
    ASSERT_TRUE(m && m->main_texture);
    float tile_w = strip->size.x / m->texture_scale.x, tile_h = strip->size.y / m->texture_scale.y;
    float painted = float(m->main_texture->width()) / float(m->main_texture->height());
    EXPECT_NEAR(tile_w / tile_h, painted, 0.01f * painted);
  }
}
