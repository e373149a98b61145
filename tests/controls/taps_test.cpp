// Short taps, thumbs that rest through a pause or slide onto a control, and the movement area's
// reach and precision, on the real Game scene driven by synthetic pointer events.
#include <chrono>

#include "controls/pressed_look.h"
#include "player/game_fixture.h"
#include "controls/touch_helpers.h"

namespace {

using engine::PointerPhase;
using engine::Vec2;
using player_test::Game;
using namespace touch_test;
namespace tc = tuning::controls;
namespace tp = tuning::player;

ButtonsControler& buttons(Game& g) { return g.find<ButtonsControler>(); }
void tap(Game& g, int64_t id, Vec2 at) {
  finger(g, PointerPhase::Down, id, at);
  finger(g, PointerPhase::Up, id, at);
}
int64_t frame_of(const std::string& line) {
  return std::stoll(line.substr(line.find("\"frame\":") + 8));
}
// Whether the trace has `what` in frame `f` (after line `from`).
bool traced_in(Game& g, size_t from, const std::string& what, int64_t f) {
  const auto& lines = g.eng.trace().captured();
  for (size_t i = from; i < lines.size(); ++i)
    if (lines[i].find(what) != std::string::npos && frame_of(lines[i]) == f) return true;
  return false;
}

// A match under way, the bot benched, the character standing at -2.
void ready(Game& g) {
  g.bench_bot();
  g.kick_off();
  g.stand_player_at(-2);
}

TEST(ShortTaps, ADownAndUpInOneTickMakesTheMoveOnEveryControl) {
  // Each control tapped within one tick (what a 4 ms touch is when the window hands a frame's
  // events to one tick): the press acts in that tick, shows, and the control is let go in the
  // next. Before, the up came before any control looked and nothing happened.
  struct Case {
    const char* control;
    engine::Vec3 ball;   // relative to the character; y absolute
    bool float_ball;
    const char* traced;  // what the tick of the tap traces (or null)
    int look;            // the button that shows pressed (-1: none)
  };
  const Case cases[] = {
      {"Jump", {9, 3, 0}, true, "\"event\":\"jump\"", 0},
      {"Combo", {1.1f, -1.35f, 0}, false, nullptr, 1},
      {"HeadKick", {1.15f, -0.2f, 0}, true, "\"kind\":\"header\"", 2},
      {"AirShoot", {1.1f, -1.3f, 0}, false, "\"kind\":\"kickup\"", 3},
      {"Shoot", {1.1f, -1.3f, 0}, false, "\"kind\":\"shoot\"", 4},
      {"PauseButton", {9, 3, 0}, true, nullptr, -1},
      {"JoystickArea", {9, 3, 0}, true, nullptr, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    Game g;
    ready(g);
    float x0 = x_of(g);
    g.place_ball({x0 + c.ball.x, c.ball.y, 0});
    if (c.float_ball) g.ball().set_use_gravity(false);
    g.frames(6);
    const int64_t f = g.eng.time().frame() + 1;
    const size_t from = g.eng.trace().captured().size();
    std::string name = c.control;
    Vec2 at = name == "JoystickArea" ? point_for(g, x0 + 4) : centre(g, c.control);
    tap(g, 5, at);
    g.frames(1);
    if (c.traced) {
      EXPECT_TRUE(traced_in(g, from, c.traced, f)) << "no " << c.traced;
    }
    if (name == "Combo") {
      EXPECT_TRUE(g.player().comboTime) << "no combo";
    }
    if (c.look >= 0) {
      PressedLook* look = buttons(g).look_of(ButtonsPressed(c.look));
      ASSERT_TRUE(look);
      EXPECT_TRUE(look->pressed()) << "the button did not sink";
    }
    if (name == "PauseButton") {
      EXPECT_TRUE(g.find<PauseManager>().paused());
    }
    if (name == "JoystickArea") {
      EXPECT_NEAR(x_of(g), x0 + tp::kMoveSpeed, 1e-4) << "no step";
    }
    // The next tick the control is let go of, as after any release.
    g.frames(1);
    EXPECT_FALSE(buttons(g).buttonDown);
    EXPECT_EQ(buttons(g).pressedBtn, ButtonsPressed::None);
    EXPECT_FALSE(g.player().pressedJump);
    EXPECT_EQ(buttons(g).fingers(), 0u);
    EXPECT_EQ(area(g).fingers(), 0u);
    if (name == "JoystickArea") {
      EXPECT_EQ(g.player().currentMoveDirection, MoveDirecion::None);
    }
  }
}

TEST(ShortTaps, ATapWhileAThumbHoldsAButtonActsThenHandsBack) {
  Game g;
  ready(g);
  g.place_ball({x_of(g) + 1.1f, -1.3f, 0});
  g.frames(6);
  // Held on the header, which the ball at the shoe leaves refused.
  finger(g, PointerPhase::Down, 1, centre(g, "HeadKick"));
  g.frames(2);
  ASSERT_EQ(buttons(g).pressedBtn, ButtonsPressed::HeadKickBtn);
  const int64_t f = g.eng.time().frame() + 1;
  const size_t from = g.eng.trace().captured().size();
  tap(g, 2, centre(g, "Shoot"));
  g.frames(1);
  EXPECT_TRUE(traced_in(g, from, "\"kind\":\"shoot\"", f));
  g.frames(1);
  EXPECT_EQ(buttons(g).pressedBtn, ButtonsPressed::HeadKickBtn) << "the held thumb decides again";
  EXPECT_TRUE(buttons(g).buttonDown);
}

TEST(RestingThumbs, AThumbHeldThroughThePauseOrTheCardActsAsJustPutDown) {
  struct Case {
    const char* name;
    bool card;  // put down while the tutorial card shows (else on the pause plane)
  };
  for (const Case& c : {Case{"the card", true}, Case{"the pause", false}}) {
    SCOPED_TRACE(c.name);
    Game g("Tutorial=1\n");
    if (c.card) {
      g.frames(2);
      // The left thumb rests on the card where the strip is; the right one taps to start.
      finger(g, PointerPhase::Down, 1, point_for(g, 4));
      g.frames(3);
      EXPECT_EQ(g.eng.events().holder(1), nullptr);
      tap(g, 2, centre(g, "TutorialDismiss"));
      for (int i = 0; i < 900 && !g.gc().gameReady; ++i) g.frames(1);
      ASSERT_TRUE(g.gc().gameReady);
      g.bench_bot();
      g.ball().object().set_active(false);
    } else {
      ready(g);
      g.place_ball({x_of(g) + 1.1f, -1.3f, 0});
      g.frames(6);
      tap(g, 2, centre(g, "PauseButton"));
      g.frames(2);
      ASSERT_TRUE(g.find<PauseManager>().paused());
      // Both thumbs come down on the pause plane, over the strip and over Shoot.
      finger(g, PointerPhase::Down, 1, point_for(g, 4));
      finger(g, PointerPhase::Down, 3, centre(g, "Shoot"));
      g.frames(10);
      EXPECT_EQ(g.player().canShootCooldown, true);
      const int64_t from = g.eng.trace().captured().size();
      tap(g, 4, centre(g, "Resume"));
      g.frames(2);
      EXPECT_FALSE(g.find<PauseManager>().paused());
      EXPECT_EQ(g.eng.events().holder(3), &g.object("ActionArea"));
      bool shot = false;
      for (size_t i = from; i < g.eng.trace().captured().size(); ++i)
        shot = shot || g.eng.trace().captured()[i].find("\"kind\":\"shoot\"") != std::string::npos;
      EXPECT_TRUE(shot) << "the thumb resting on Shoot did not shoot";
    }
    EXPECT_EQ(g.eng.events().holder(1), &g.object("JoystickArea"));
    g.frames(120);
    EXPECT_NEAR(x_of(g), 4, tc::kMoveArrive + 0.01f) << "the resting thumb did not steer";
  }
}

TEST(Sliding, AThumbLandingBesideAControlSlidesOntoIt) {
  Game g;
  ready(g);
  engine::Rect action = engine::screen_rect(g.object("ActionArea"));
  engine::Rect strip = engine::screen_rect(g.object("JoystickArea"));
  // Just above the action box, then onto Jump: Jump is held.
  Vec2 jump = centre(g, "Jump");
  finger(g, PointerPhase::Down, 1, {jump.x, action.y_max() + 8});
  g.frames(2);
  EXPECT_FALSE(buttons(g).buttonDown);
  finger(g, PointerPhase::Move, 1, jump);
  g.frames(1);
  EXPECT_EQ(buttons(g).pressedBtn, ButtonsPressed::JumpBtn);
  EXPECT_TRUE(g.player().pressedJump);
  finger(g, PointerPhase::Up, 1, jump);
  // Just right of the movement area, then onto it: it steers.
  finger(g, PointerPhase::Down, 2, {strip.x_max() + 10, strip.y_min() + 40});
  g.frames(2);
  EXPECT_FALSE(area(g).dragging());
  finger(g, PointerPhase::Move, 2, point_for(g, 5));
  g.frames(60);
  EXPECT_GT(x_of(g), 2);
  finger(g, PointerPhase::Up, 2, point_for(g, 5));
  // A button that clicks is not pressed by a finger sliding over it and lifted there.
  Vec2 pause = centre(g, "PauseButton");
  finger(g, PointerPhase::Down, 3, pause - Vec2{0, 200});
  g.frames(1);
  finger(g, PointerPhase::Move, 3, pause);
  g.frames(1);
  finger(g, PointerPhase::Up, 3, pause);
  g.frames(2);
  EXPECT_FALSE(g.find<PauseManager>().paused());
}

TEST(Reach, TheStripsEndsTakeTheCharacterToTheWallsAndStandItThere) {
  // Before, the outer 24 px of each end asked for a place beyond the wall: the character walked
  // into it for as long as the thumb stayed.
  for (Vec2 frame : {Vec2{2340, 1080}, Vec2{1334, 750}}) {
    Game g("", frame);
    ready(g);
    g.ball().object().set_active(false);
    engine::Rect r = engine::screen_rect(g.object("JoystickArea"));
    for (float sx : {r.x_max() - 1, r.x_min(), r.x_max() + 40}) {
      SCOPED_TRACE(testing::Message() << frame.x << "x" << frame.y << " at " << sx);
      finger(g, PointerPhase::Down, 1, {sx, r.y_min() + 40});
      g.frames(240);
      EXPECT_NEAR(std::abs(x_of(g)), tc::kMoveReach, 0.01f);
      EXPECT_EQ(g.player().currentMoveDirection, MoveDirecion::None) << "walking into the wall";
      finger(g, PointerPhase::Up, 1, {sx, r.y_min() + 40});
      g.frames(2);
    }
  }
}

TEST(Precision, AFingerPutDownNearAStandingCharacterMovesItThere) {
  // Before, a finger within 0.4 units (14 px at 2340x1080) of a standing character did nothing.
  for (float off : {-0.35f, -0.2f, 0.2f, 0.3f, 0.39f}) {
    SCOPED_TRACE(off);
    Game g("", {2340, 1080});
    ready(g);
    float x0 = x_of(g);
    finger(g, PointerPhase::Down, 1, point_for(g, x0 + off));
    g.frames(30);
    EXPECT_NEAR(x_of(g), x0 + off, tc::kMoveArrive);
    EXPECT_GT(std::abs(x_of(g) - x0), std::abs(off) - tc::kMoveArrive);
    EXPECT_EQ(g.player().currentMoveDirection, MoveDirecion::None);
  }
}

}  // namespace

namespace {

// Seconds of one tick in which `n` fingers go down (spread over both areas and the pitch between
// them), and of one in which they all come up.
double seconds_for_fingers(int n) {
  Game g;
  g.bench_bot();
  g.kick_off();
  engine::Rect strip = engine::screen_rect(g.object("JoystickArea"));
  engine::Rect action = engine::screen_rect(g.object("ActionArea"));
  std::vector<Vec2> at(n);
  for (int i = 0; i < n; ++i) {
    engine::Rect r = i % 3 == 0 ? strip : (i % 3 == 1 ? action : engine::Rect{strip.x_max() + 5, 300, 20, 20});
    at[i] = {r.x + r.width * float((i * 7919) % 1000) / 1000, r.y + r.height * float((i * 104729) % 997) / 997};
  }
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) finger(g, PointerPhase::Down, i, at[i]);
  g.frames(1);
  EXPECT_EQ(g.eng.events().held_count() + g.eng.events().loose_count(), size_t(n));
  EXPECT_GT(area(g).fingers() + buttons(g).fingers(), size_t(n / 2));
  for (int i = 0; i < n; ++i) finger(g, PointerPhase::Move, i, at[(i + 1) % n]);
  g.frames(1);
  for (int i = 0; i < n; ++i) finger(g, PointerPhase::Up, i, at[i]);
  g.frames(1);
  auto t1 = std::chrono::steady_clock::now();
  EXPECT_EQ(g.eng.events().held_count() + g.eng.events().loose_count(), 0u);
  EXPECT_EQ(area(g).fingers() + buttons(g).fingers(), 0u);
  return std::chrono::duration<double>(t1 - t0).count();
}

}  // namespace

TEST(ManyFingers, TheCostOfAFingerDoesNotGrowWithTheFingersDown) {
  // Sixteen times the fingers must cost about sixteen times as much, not 256 times (before, a
  // frame of a million fingers took a minute and a half). A ratio of times, not a time: it
  // holds on a slow or busy machine.
  const int small = 4000, big = 64000;
  seconds_for_fingers(small);  // warm up
  double a = seconds_for_fingers(small), b = seconds_for_fingers(big);
  double per_small = a / small, per_big = b / big;
  EXPECT_LT(per_big, 3 * per_small) << small << " fingers: " << a << " s, " << big << ": " << b << " s";
}
