// The movement area on the real Game scene, driven by synthetic pointer events: a little
// picture of the pitch on which the finger says where the character runs; it stands once
// there, a held finger holds it still, fingers hand over to each other, and the marks on the
// strip follow the character, the ball and the finger.
#include "controls/pressed_look.h"
#include "player/game_fixture.h"
#include "controls/touch_helpers.h"

namespace {

using engine::PointerPhase;
using engine::Vec2;
using player_test::Game;
using namespace touch_test;
namespace tp = tuning::player;
namespace tc = tuning::controls;


// Frames until the character stops walking (at most `limit`), counting the changes of its
// walking direction on the way.
struct Walk {
  int frames = 0, turns = 0;
  MoveDirecion first = MoveDirecion::None;
};
Walk walk_until_still(Game& g, int limit = 400) {
  Walk w;
  MoveDirecion last = g.player().currentMoveDirection;
  for (; w.frames < limit; ++w.frames) {
    g.frames(1);
    MoveDirecion d = g.player().currentMoveDirection;
    if (d != last) {
      ++w.turns;
      if (w.first == MoveDirecion::None) w.first = d;
    }
    last = d;
    if (d == MoveDirecion::None && w.frames > 0) break;
  }
  return w;
}

TEST(MovementArea, ItsEdgesStandForThePitchFromWallToWall) {
  for (Vec2 frame : {Vec2{1280, 720}, Vec2{2340, 1080}, Vec2{1024, 768}}) {
    Game g("", frame);
    g.frames(1);
    engine::Rect r = engine::screen_rect(g.object("JoystickArea"));
    EXPECT_FLOAT_EQ(area(g).world_x_at(r.x_min()), tc::kMovePitchLeft);
    EXPECT_FLOAT_EQ(area(g).world_x_at(r.x_max()), tc::kMovePitchRight);
    EXPECT_NEAR(area(g).world_x_at(r.center().x), 0, 1e-4);
    // Beyond its edges (a thumb slid off) it holds at the walls.
    EXPECT_FLOAT_EQ(area(g).world_x_at(r.x_min() - 50), tc::kMovePitchLeft);
    EXPECT_FLOAT_EQ(area(g).world_x_at(r.x_max() + 300), tc::kMovePitchRight);
    // The whole strip lies in the left part of the screen, clear of the action area.
    engine::Rect buttons = engine::screen_rect(g.object("ActionArea"));
    EXPECT_LT(r.x_max(), buttons.x_min()) << frame.x << "x" << frame.y;
    EXPECT_LT(r.x_max(), frame.x * 0.52f) << "under a left thumb";
  }
}

TEST(MovementArea, TheCharacterRunsToTheFingersPlaceAndStandsThere) {
  struct Case {
    const char* name;
    float from, to;
  };
  const Case cases[] = {
      {"kick-off place, finger to the right", tp::kStartingX, 2},
      {"kick-off place, finger to the left", tp::kStartingX, -8.6f},
      {"left end, finger to the right", -8.7f, -5},
      {"right end, finger to the left", 8.7f, 3},
      {"right end, finger further right", 7, 8.6f},
      {"middle, to the far goal", 0, 8.5f},
  };
  for (Vec2 frame : {Vec2{1280, 720}, Vec2{2340, 1080}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(int(frame.x)));
      Game g("", frame);
      g.bench_bot();
      g.kick_off();
      g.stand_player_at(c.from);
      float x0 = x_of(g);
      finger(g, PointerPhase::Down, 1, point_for(g, c.to));
      g.frames(1);
      MoveDirecion toward = c.to > c.from ? MoveDirecion::Right : MoveDirecion::Left;
      EXPECT_EQ(g.player().currentMoveDirection, toward) << "in the frame the finger lands";
      float x1 = x_of(g);
      EXPECT_NEAR(std::fabs(x1 - x0), tp::kMoveSpeed, 1e-4);
      Walk w = walk_until_still(g);
      EXPECT_EQ(w.turns, 1) << "it walks one way, then stands";
      EXPECT_NEAR(x_of(g), c.to, tc::kMoveArrive + 1e-3);
      // The finger stays: the character stays.
      float x2 = x_of(g);
      g.frames(60);
      EXPECT_NEAR(x_of(g), x2, 0.01f);
      finger(g, PointerPhase::Up, 1, point_for(g, c.to));
      g.frames(1);
      EXPECT_FALSE(area(g).dragging());
    }
  }
}

TEST(MovementArea, AFingerHeldOnTheCharactersMarkHoldsItStill) {
  // The finger exactly on the character's place, and a finger that trembles a few pixels
  // about it: no walking and not one change of direction (the old pad flipped 78 times in 90
  // frames and the shoe flapped every frame).
  for (float tremble : {0.0f, 4.0f}) {
    SCOPED_TRACE(tremble);
    Game g;
    g.bench_bot();
    g.kick_off();
    g.stand_player_at(-2);
    Vec2 at = point_for(g, x_of(g));
    finger(g, PointerPhase::Down, 1, at);
    int changes = 0;
    MoveDirecion last = g.player().currentMoveDirection;
    engine::Quat shoe = g.player().myShoe->transform().local_rotation();
    int shoe_moves = 0;
    for (int i = 0; i < 90; ++i) {
      finger(g, PointerPhase::Move, 1, at + Vec2{i % 2 ? tremble : -tremble, 0});
      g.frames(1);
      changes += g.player().currentMoveDirection != last;
      last = g.player().currentMoveDirection;
      engine::Quat now = g.player().myShoe->transform().local_rotation();
      shoe_moves += !(now == shoe);
      shoe = now;
    }
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(shoe_moves, 0);
    EXPECT_EQ(last, MoveDirecion::None);
    EXPECT_NEAR(x_of(g), -2, 1e-4);
  }
}

TEST(MovementArea, AFingerBroughtBackBringsTheCharacterBackAndNoFurther) {
  Game g;
  g.bench_bot();
  g.kick_off();
  g.stand_player_at(-4);
  Vec2 down = point_for(g, -4);
  finger(g, PointerPhase::Down, 1, down);
  finger(g, PointerPhase::Move, 1, point_for(g, 1));
  g.frames(20);
  EXPECT_GT(x_of(g), -4 + 1);
  // Back near where it went down: it comes back toward the finger and stands there.
  finger(g, PointerPhase::Move, 1, down + Vec2{3, 0});
  g.frames(1);
  EXPECT_EQ(g.player().currentMoveDirection, MoveDirecion::Left);
  walk_until_still(g);
  EXPECT_NEAR(x_of(g), area(g).world_x_at(down.x + 3), tc::kMoveArrive + 1e-3);
  float x = x_of(g);
  g.frames(60);
  EXPECT_EQ(x_of(g), x) << "it does not walk away from the finger";
}

TEST(MovementArea, TheLastFingerDownSteersAndLiftingItHandsBack) {
  Game g;
  g.bench_bot();
  g.kick_off();
  g.stand_player_at(0);
  finger(g, PointerPhase::Down, 1, point_for(g, -6));
  g.frames(3);
  EXPECT_EQ(g.player().currentMoveDirection, MoveDirecion::Left);
  // A second thumb on the area, to the right: it steers now...
  finger(g, PointerPhase::Down, 2, point_for(g, 6, 200));
  g.frames(1);
  EXPECT_EQ(g.player().currentMoveDirection, MoveDirecion::Right);
  g.frames(10);
  // ... and lifting it gives the first one its say again; it was never lifted.
  finger(g, PointerPhase::Up, 2, point_for(g, 6, 200));
  g.frames(1);
  EXPECT_TRUE(area(g).dragging());
  EXPECT_EQ(g.player().currentMoveDirection, MoveDirecion::Left);
  walk_until_still(g);
  EXPECT_NEAR(x_of(g), -6, tc::kMoveArrive + 1e-3);
  // Lifting the first one too: the area is free and the character stays where it is.
  finger(g, PointerPhase::Up, 1, point_for(g, -6));
  g.frames(1);
  EXPECT_FALSE(area(g).dragging());
  EXPECT_EQ(g.player().currentMoveDirection, MoveDirecion::None);
}

TEST(MovementArea, ItsMarksFollowTheCharacterTheBallAndTheFinger) {
  Game g;
  g.bench_bot();
  g.kick_off();
  g.stand_player_at(-3);
  g.place_ball({4, -1.35f, 0});
  g.frames(2);
  auto share = [](float x) {
    return (x - tc::kMovePitchLeft) / (tc::kMovePitchRight - tc::kMovePitchLeft);
  };
  engine::Object& strip = g.object("JoystickPad");
  auto anchor_x = [&](const char* name) {
    return strip.find_child(name)->transform().layout().anchor_min.x;
  };
  EXPECT_NEAR(anchor_x("JoystickPlayerMark"), share(x_of(g)), 1e-4);
  EXPECT_NEAR(anchor_x("JoystickBallMark"), share(g.ball().transform().position().x), 1e-3);
  EXPECT_EQ(g.scene().find("JoystickFingerMark"), nullptr) << "no finger, no pin";
  // The character's mark wears its face.
  EXPECT_EQ(strip.find_child("JoystickPlayerMark")->get_component<engine::UIImage>()->sprite,
            g.face());
  PressedLook& look = *strip.get_component<PressedLook>();
  EXPECT_FALSE(look.pressed());

  finger(g, PointerPhase::Down, 1, point_for(g, 5));
  g.frames(1);
  ASSERT_NE(g.scene().find("JoystickFingerMark"), nullptr);
  EXPECT_NEAR(anchor_x("JoystickFingerMark"), share(5), 1e-3);
  EXPECT_TRUE(look.pressed()) << "the strip lights up while held";
  g.frames(10);
  EXPECT_NEAR(anchor_x("JoystickPlayerMark"), share(x_of(g)), 1e-4);
  finger(g, PointerPhase::Up, 1, point_for(g, 5));
  g.frames(1);
  EXPECT_EQ(g.scene().find("JoystickFingerMark"), nullptr);
  EXPECT_FALSE(look.pressed());
}

TEST(MovementArea, AFingerOnItAndOneOnJumpWorkTogether) {
  Game g;
  g.bench_bot();
  g.kick_off();
  g.stand_player_at(-6);
  finger(g, PointerPhase::Down, 1, point_for(g, 4));
  finger(g, PointerPhase::Down, 2, engine::screen_rect(g.object("Jump")).center());
  g.frames(1);
  float x0 = x_of(g);
  g.frames(20);
  EXPECT_NEAR(x_of(g), x0 + 20 * tp::kMoveSpeed, 1e-3);
  EXPECT_TRUE(g.player().pressedJump);
  EXPECT_FALSE(g.player().canJump) << "in the air";
  EXPECT_GT(g.body().transform().position().y, -0.2f);
}

}  // namespace
