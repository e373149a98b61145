// The movement joystick on the real Game scene, driven by synthetic pointer events: its dead
// zone, the steps toward the finger, the release, and fingers on it and on a button at once.
#include "player/game_fixture.h"

namespace {

using engine::PointerPhase;
using engine::Vec2;
using player_test::Game;
namespace tp = tuning::player;

float x_of(Game& g) { return g.body().transform().position().x; }
float screen_x(Game& g) { return g.screen_of(g.body().transform().position()).x; }
// One walking step, in pixels on the screen.
float step_px(Game& g) {
  engine::Vec3 p = g.body().transform().position();
  return g.screen_of(p + engine::Vec3{tp::kMoveSpeed, 0, 0}).x - g.screen_of(p).x;
}
Vec2 pad_point(Game& g, float x) {
  engine::Rect r = engine::screen_rect(g.object("JoystickArea"));
  return {x, r.y_min() + r.height / 2};
}
void finger(Game& g, PointerPhase phase, int64_t id, Vec2 at) {
  g.eng.input().push_pointer(phase, id, at);
}

// Before the kick-off only the joystick moves the character (its own step waits for the
// match), so each frame shows the joystick's steps alone.
TEST(Joystick, DeadZoneIsTenPixelsSideways) {
  struct Case {
    const char* name;
    Vec2 move;  // from the down position
    int steps;  // per frame: -1 left, 0 none
  };
  const Case cases[] = {{"9 px sideways", {-9, 0}, 0},
                        {"far up and down only", {0, 250}, 0},
                        {"exactly 10 px", {-10, 0}, -1},
                        {"9.9 px back and 300 up", {9.9f, 300}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game g;
    g.dismiss();
    // Down well left of the character, so any step goes left; whole pixels, so that the
    // distances below are exact.
    Vec2 down = pad_point(g, std::round(screen_x(g) - 150));
    down.y = std::round(down.y);
    finger(g, PointerPhase::Down, 1, down);
    g.frames(1);
    ASSERT_TRUE(g.find<JoystickControler>().dragging());
    float x0 = x_of(g);
    EXPECT_EQ(x0, g.player().startingPosition.x) << "no step while the finger rests";
    finger(g, PointerPhase::Move, 1, down + c.move);
    g.frames(3);
    EXPECT_NEAR(x_of(g), x0 + 3 * c.steps * tp::kMoveSpeed, 1e-4);
  }
}

TEST(Joystick, StepsTowardTheFingerAndStopsOnRelease) {
  Game g;
  g.dismiss();
  float x0 = x_of(g);
  // The finger exactly at the character's screen x: neither step.
  float sx = screen_x(g);
  finger(g, PointerPhase::Down, 1, pad_point(g, sx + 60));
  finger(g, PointerPhase::Move, 1, pad_point(g, sx));
  g.frames(2);
  EXPECT_EQ(x_of(g), x0);
  EXPECT_EQ(g.player().currentMoveDirection, MoveDirecion::None);

  // Less than a step left of the character: a step left and one back in the same frame,
  // ending the frame walking right.
  finger(g, PointerPhase::Move, 1, pad_point(g, sx - step_px(g) / 2));
  g.frames(1);
  EXPECT_NEAR(x_of(g), x0, 1e-5);
  EXPECT_EQ(g.player().currentMoveDirection, MoveDirecion::Right);

  // Far right of it: one step right a frame before the kick-off...
  finger(g, PointerPhase::Move, 1, pad_point(g, sx + 200));
  g.frames(1);
  float x1 = x_of(g);
  g.frames(5);
  EXPECT_NEAR(x_of(g), x1 + 5 * tp::kMoveSpeed, 1e-4);
  // ... and the release stops it.
  finger(g, PointerPhase::Up, 1, pad_point(g, sx + 200));
  g.frames(1);
  EXPECT_FALSE(g.find<JoystickControler>().dragging());
  EXPECT_EQ(g.player().currentMoveDirection, MoveDirecion::None);
  float x2 = x_of(g);
  g.frames(5);
  EXPECT_EQ(x_of(g), x2);
}

TEST(Joystick, DuringTheMatchADragWalksTwoStepsAFrame) {
  Game g;
  g.bench_bot();
  g.kick_off();
  g.stand_player_at(-6);
  float sx = screen_x(g);
  Vec2 down = pad_point(g, sx - 100);
  finger(g, PointerPhase::Down, 1, down);
  finger(g, PointerPhase::Move, 1, pad_point(g, sx + 400));
  g.frames(2);
  float x1 = x_of(g);
  g.frames(10);
  EXPECT_NEAR(x_of(g), x1 + 20 * tp::kMoveSpeed, 1e-3) << "its own step and the joystick's";
  // Back inside the dead zone: the character's own step goes on in the last direction.
  finger(g, PointerPhase::Move, 1, down + Vec2{5, 0});
  g.frames(1);
  float x2 = x_of(g);
  g.frames(10);
  EXPECT_NEAR(x_of(g), x2 + 10 * tp::kMoveSpeed, 1e-3);
  finger(g, PointerPhase::Up, 1, down);
  g.frames(1);
  float x3 = x_of(g);
  g.frames(10);
  EXPECT_NEAR(x_of(g), x3, 1e-3);
}

TEST(Joystick, FollowsTheLatestFingerAndEitherReleaseStopsIt) {
  Game g;
  g.dismiss();
  float sx = screen_x(g);
  finger(g, PointerPhase::Down, 1, pad_point(g, sx - 100));
  finger(g, PointerPhase::Move, 1, pad_point(g, sx - 200));
  g.frames(1);
  EXPECT_EQ(g.player().currentMoveDirection, MoveDirecion::Left);
  // A second finger down: a new dead-zone centre, right where it went down, so it rests.
  Vec2 second = pad_point(g, sx + 150);
  finger(g, PointerPhase::Down, 2, second);
  g.frames(1);
  float x0 = x_of(g);
  g.frames(3);
  EXPECT_EQ(x_of(g), x0);
  finger(g, PointerPhase::Move, 2, second + Vec2{30, 0});
  g.frames(3);
  EXPECT_NEAR(x_of(g), x0 + 3 * tp::kMoveSpeed, 1e-4);
  // The first finger's release makes the area idle although the second is still down.
  finger(g, PointerPhase::Up, 1, pad_point(g, sx - 200));
  g.frames(1);
  EXPECT_FALSE(g.find<JoystickControler>().dragging());
  float x1 = x_of(g);
  finger(g, PointerPhase::Move, 2, second + Vec2{200, 0});
  g.frames(3);
  EXPECT_EQ(x_of(g), x1);
}

TEST(Joystick, AFingerOnThePadAndOneOnJumpWorkTogether) {
  Game g;
  g.bench_bot();
  g.kick_off();
  g.stand_player_at(-6);
  float sx = screen_x(g);
  finger(g, PointerPhase::Down, 1, pad_point(g, sx - 50));
  finger(g, PointerPhase::Move, 1, pad_point(g, sx + 500));
  finger(g, PointerPhase::Down, 2, engine::screen_rect(g.object("Jump")).center());
  g.frames(1);
  float x0 = x_of(g);
  g.frames(20);
  EXPECT_GT(x_of(g), x0 + 30 * tp::kMoveSpeed);
  EXPECT_TRUE(g.player().pressedJump);
  EXPECT_FALSE(g.player().canJump) << "in the air";
  EXPECT_GT(g.body().transform().position().y, -0.2f);
}

}  // namespace
