// A headless match played only through the on-screen controls, as two thumbs would: a tap on
// the tutorial card's control, one finger steering on the movement area, one resting on Shoot.
// The bot is taken off the pitch: this is about the controls and the character reaching the
// far goal, not about beating the bot's rules (which head a plain shot back more often than
// not).
#include "player/game_fixture.h"

namespace {

using engine::PointerPhase;
using engine::Vec2;
using player_test::Game;

struct Thumbs {
  explicit Thumbs(Game& g) : g(g) {}

  // Each frame: the left thumb is held on the movement area's little pitch where the character
  // should run to (a little behind the ball, so that the ball ends up in front of the shoe),
  // the right thumb rests on Shoot.
  void frame() {
    engine::Vec3 ball = g.ball().transform().position();
    Vec2 target{g.find<JoystickControler>().screen_x_of(ball.x - 0.9f), 0};
    if (!down) {
      engine::Rect pad = engine::screen_rect(g.object("JoystickArea"));
      press_at = {pad.x_min() + 4, pad.y_min() + 40};
      g.eng.input().push_pointer(PointerPhase::Down, kLeft, press_at);
      g.eng.input().push_pointer(PointerPhase::Down, kRight,
                                 engine::screen_rect(g.object("Shoot")).center());
      down = true;
    }
    g.eng.input().push_pointer(PointerPhase::Move, kLeft, {target.x, press_at.y});
    g.frames(1);
  }

  static constexpr int64_t kLeft = 1, kRight = 2;
  Game& g;
  bool down = false;
  Vec2 press_at;
};

TEST(Play, WalkToTheBallShootAndScoreWithTheOnScreenControls) {
  // Right-handed as made, and left-handed with the controls on the other sides.
  for (const char* settings : {"", "LeftHanded=1\n"}) {
  SCOPED_TRACE(settings);
  Game g(settings);
  g.bench_bot();
  g.frames(2);
  // The tutorial card's control, tapped.
  Vec2 dismiss = engine::screen_rect(g.object("TutorialDismiss")).center();
  g.eng.input().push_pointer(PointerPhase::Down, 9, dismiss);
  g.eng.input().push_pointer(PointerPhase::Up, 9, dismiss);
  for (int i = 0; i < 900 && !g.gc().gameReady; ++i) g.frames(1);
  ASSERT_TRUE(g.gc().gameReady);
  float start_x = g.body().transform().position().x;

  Thumbs thumbs(g);
  bool scored = false;
  for (int i = 0; i < 60 * 20 && !scored; ++i) {
    thumbs.frame();
    for (const std::string& e : g.events("goal"))
      if (e.find("\"side\":1") != std::string::npos) scored = true;
  }
  EXPECT_TRUE(scored) << "no goal for the player's side in 20 s of play; shots: "
                      << g.strikes("shoot");
  EXPECT_GE(g.gc().playerScore, 1);
  EXPECT_GE(g.strikes("shoot"), 1);
  EXPECT_NE(g.body().transform().position().x, start_x) << "the character walked";
  }
}

}  // namespace
