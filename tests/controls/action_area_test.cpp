// The action area on the real Game scene, driven by synthetic pointer events: the hit order of
// its five buttons and their edges, held and sliding fingers, the release, the drag ball.
#include "player/game_fixture.h"
#include "controls/touch_helpers.h"

namespace {

using engine::PointerPhase;
using engine::Vec2;
using player_test::Game;
using namespace touch_test;

// At 1920 x 1080 the canvas scale is exactly 1, so screen points convert to the buttons' own
// coordinates without rounding and the edges can be tested exactly.
constexpr Vec2 kExactFrame{1920, 1080};

ButtonsControler& area(Game& g) { return g.find<ButtonsControler>(); }

TEST(ActionArea, FiveButtonsAreDirectChildrenAndTheDragBallHidesAtStart) {
  Game g;
  engine::Object& a = area(g).object();
  engine::Object& drag = g.object("BallDrag");
  Vec2 size = drag.transform().rect_size();
  g.frames(1);
  for (const char* name : {"Jump", "Combo", "HeadKick", "AirShoot", "Shoot"})
    EXPECT_NE(a.find_child(name), nullptr) << name;
  EXPECT_EQ(g.scene().find("BallDrag"), nullptr) << "hidden";
  const engine::RectLayout& l = drag.transform().layout();
  EXPECT_EQ(l.anchor_min, (Vec2{0, 0}));
  EXPECT_EQ(l.anchor_max, (Vec2{0, 0}));
  EXPECT_EQ(drag.transform().rect_size(), size);
  engine::Vec3 home = area(g).ShootObj->transform().position();
  EXPECT_EQ(area(g).StartingPositionBall, (Vec2{home.x, home.y}));
  EXPECT_NEAR(drag.transform().position().x, home.x, 1e-3);
  EXPECT_NEAR(drag.transform().position().y, home.y, 1e-3);
  EXPECT_EQ(area(g).player, &g.player());
}

bool overlap(engine::Rect a, engine::Rect b) {
  return a.x_min() < b.x_max() && b.x_min() < a.x_max() && a.y_min() < b.y_max() &&
         b.y_min() < a.y_max();
}

// On the narrowest and the widest screens: the buttons lie inside the screen and the area, on
// the grass below the pitch's line (the goals stay in sight), and clear of each other and of
// the joystick area.
TEST(ActionArea, LayoutFitsEveryScreen) {
  const char* names[] = {"Jump", "Combo", "HeadKick", "AirShoot", "Shoot"};
  for (Vec2 frame : {Vec2{1440, 1080}, Vec2{1280, 720}, Vec2{2340, 1080}}) {
    SCOPED_TRACE(frame.x);
    Game g("", frame);
    g.frames(1);
    engine::Rect area_rect = engine::screen_rect(area(g).object());
    engine::Rect pad = engine::screen_rect(g.object("JoystickArea"));
    float pitch_line = g.screen_of({0, tuning::world::kFieldTop, 0}).y;
    EXPECT_FALSE(overlap(area_rect, pad));
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(names[i]);
      engine::Rect r = engine::screen_rect(g.object(names[i]));
      EXPECT_GE(r.x_min(), area_rect.x_min());
      EXPECT_LE(r.x_max(), area_rect.x_max());
      EXPECT_GE(r.y_min(), area_rect.y_min());
      EXPECT_LE(r.y_max(), area_rect.y_max());
      EXPECT_LE(area_rect.x_max(), frame.x);
      EXPECT_GE(area_rect.y_min(), 0);
      EXPECT_LT(r.y_max(), pitch_line);
      for (int j = i + 1; j < 5; ++j)
        EXPECT_FALSE(overlap(r, engine::screen_rect(g.object(names[j])))) << names[j];
    }
  }
}

TEST(ActionArea, HitTestOrderAndEdges) {
  Game g("", kExactFrame);
  g.frames(1);
  ButtonsControler& a = area(g);
  const std::pair<const char*, ButtonsPressed> buttons[] = {
      {"Jump", ButtonsPressed::JumpBtn},         {"Combo", ButtonsPressed::ComboBtn},
      {"HeadKick", ButtonsPressed::HeadKickBtn}, {"AirShoot", ButtonsPressed::AirKickBtn},
      {"Shoot", ButtonsPressed::ShootBtn}};
  for (auto [name, value] : buttons) {
    SCOPED_TRACE(name);
    engine::Rect r = engine::screen_rect(g.object(name));
    a.checkPointer(r.center());
    EXPECT_EQ(a.pressedBtn, value);
    // Minimum edges are inside, maximum edges outside.
    a.checkPointer({r.x_min(), r.y_min()});
    EXPECT_EQ(a.pressedBtn, value);
    a.checkPointer({r.x_max(), r.center().y});
    EXPECT_NE(a.pressedBtn, value);
    a.checkPointer({r.center().x, r.y_max()});
    EXPECT_NE(a.pressedBtn, value);
    a.checkPointer({r.x_max() - 0.5f, r.y_max() - 0.5f});
    EXPECT_EQ(a.pressedBtn, value);
  }
  // Between the buttons, on the area: none.
  engine::Rect jump = engine::screen_rect(g.object("Jump"));
  a.checkPointer({jump.x_min() - 5, jump.y_min() - 5});
  EXPECT_EQ(a.pressedBtn, ButtonsPressed::None);

  // All five stacked on one spot: the earlier in the order wins; taking the winner away
  // leaves the next.
  Vec2 spot = centre(g, "Shoot");
  for (auto [name, value] : buttons) g.object(name).transform().set_position({spot.x, spot.y, 0});
  for (auto [name, value] : buttons) {
    SCOPED_TRACE(name);
    a.checkPointer(spot);
    EXPECT_EQ(a.pressedBtn, value);
    g.object(name).transform().set_position({spot.x - 2000, spot.y, 0});
  }
  a.checkPointer(spot);
  EXPECT_EQ(a.pressedBtn, ButtonsPressed::None);
}

TEST(ActionArea, AFingerOutsideTheButtonsOnlyReleasesTheJump) {
  Game g;
  g.dismiss();
  engine::Rect jump = engine::screen_rect(g.object("Jump"));
  Vec2 gap{jump.x_min() - 4, jump.y_min() - 4};
  ASSERT_TRUE(engine::rect_contains_screen_point(area(g).object(), gap));
  g.player().pressedJump = true;
  g.eng.input().push_pointer(PointerPhase::Down, 1, gap);
  for (int i = 0; i < 5; ++i) {
    g.frames(1);
    EXPECT_TRUE(area(g).buttonDown);
    EXPECT_EQ(area(g).pressedBtn, ButtonsPressed::None);
    EXPECT_FALSE(g.player().pressedJump);
    g.player().pressedJump = true;
  }
  g.eng.input().push_pointer(PointerPhase::Up, 1, gap);
  g.frames(1);
  EXPECT_FALSE(area(g).buttonDown);
}

TEST(ActionArea, HeldJumpThenSlideOntoAnotherButton) {
  Game g;
  g.bench_bot();
  g.kick_off();
  g.stand_player_at(-4);
  g.eng.input().push_pointer(PointerPhase::Down, 3, centre(g, "Jump"));
  g.frames(1);
  EXPECT_EQ(area(g).pressedBtn, ButtonsPressed::JumpBtn);
  for (int i = 0; i < 90; ++i) {
    ASSERT_TRUE(g.player().pressedJump);
    g.frames(1);
  }
  // Sliding onto the header: from the next frame headers are tried instead of jumps.
  g.player().setKickMode(2);
  g.eng.input().push_pointer(PointerPhase::Move, 3, centre(g, "HeadKick"));
  g.frames(1);
  EXPECT_EQ(area(g).pressedBtn, ButtonsPressed::HeadKickBtn);
  EXPECT_FALSE(g.player().pressedJump);
  EXPECT_EQ(g.strikes("header"), 1);
}

TEST(ActionArea, HeldShootFiresEachTimeTheGaugeIsFullThenRelease) {
  Game g;
  g.bench_bot();
  g.kick_off();
  g.place_ball({7, -1.35f, 0});
  g.stand_player_at(-4);
  // The ball at the shoe, and a shot that leaves it there, so that only the cooldown decides.
  g.player().shootPower = 0;
  g.place_ball({g.body().transform().position().x + 1.1f, -1.35f, 0});
  g.frames(4);
  ASSERT_TRUE(g.player().canShoot);

  g.eng.input().push_pointer(PointerPhase::Down, 3, centre(g, "Shoot"));
  g.frames(1);
  EXPECT_EQ(area(g).pressedBtn, ButtonsPressed::ShootBtn);
  EXPECT_EQ(g.strikes("shoot"), 1);
  // Held for three seconds: again each time the gauge is full, never in between.
  const int cooldown = int(std::lround(tuning::controls::kCooldownShoot * 60));
  for (int i = 1; i < 180; ++i) {
    g.frames(1);
    ASSERT_EQ(g.strikes("shoot"), 1 + i / cooldown) << "frame " << i;
  }

  g.eng.input().push_pointer(PointerPhase::Up, 3, centre(g, "Shoot"));
  g.player().pressedJump = true;
  int shots = g.strikes("shoot");
  g.frames(1);
  EXPECT_FALSE(area(g).buttonDown);
  EXPECT_EQ(area(g).pressedBtn, ButtonsPressed::None);
  EXPECT_FALSE(g.player().pressedJump);
  g.seconds(2);
  EXPECT_EQ(g.strikes("shoot"), shots) << "no action after the release";
  Vec2 home = area(g).StartingPositionBall;
  engine::Vec3 drag = area(g).BallObjDrag->transform().position();
  EXPECT_NEAR(drag.x, home.x, 1e-3);
  EXPECT_NEAR(drag.y, home.y, 1e-3);
}

TEST(ActionArea, JumpHeldDuringAStunStaysReleased) {
  Game g;
  g.bench_bot();
  g.kick_off();
  g.stand_player_at(-4);
  g.player().stun();
  g.eng.input().push_pointer(PointerPhase::Down, 4, centre(g, "Jump"));
  for (int i = 0; i < 30; ++i) {
    g.frames(1);
    EXPECT_FALSE(g.player().pressedJump);
    EXPECT_TRUE(g.player().canJump);
  }
}

TEST(ActionArea, TwoThumbsEachKeepTheirButtonTheLastDownDecides) {
  // Holding Jump and tapping Header: the header is tried while its finger is down, and the
  // jumping goes on once it is lifted (before, the tap stopped the jumping until Jump was
  // pressed again).
  Game g;
  g.bench_bot();
  g.kick_off();
  g.stand_player_at(-4);
  g.eng.input().push_pointer(PointerPhase::Down, 1, centre(g, "Jump"));
  g.frames(1);
  EXPECT_EQ(area(g).pressedBtn, ButtonsPressed::JumpBtn);
  EXPECT_TRUE(g.player().pressedJump);
  g.eng.input().push_pointer(PointerPhase::Down, 2, centre(g, "HeadKick"));
  g.frames(1);
  EXPECT_EQ(area(g).pressedBtn, ButtonsPressed::HeadKickBtn);
  EXPECT_FALSE(g.player().pressedJump) << "the last pressed wins while both are held";
  // A still finger keeps its point: no drag comes.
  g.frames(5);
  EXPECT_EQ(area(g).point, centre(g, "HeadKick"));
  g.eng.input().push_pointer(PointerPhase::Up, 2, centre(g, "HeadKick"));
  g.frames(1);
  EXPECT_TRUE(area(g).buttonDown);
  EXPECT_EQ(area(g).pressedBtn, ButtonsPressed::JumpBtn);
  EXPECT_TRUE(g.player().pressedJump) << "lifting one leaves the other in force";
  // The same the other way round: the first finger lifted, the second decides on.
  g.eng.input().push_pointer(PointerPhase::Down, 3, centre(g, "Shoot"));
  g.frames(1);
  g.eng.input().push_pointer(PointerPhase::Up, 1, centre(g, "Jump"));
  g.frames(1);
  EXPECT_EQ(area(g).pressedBtn, ButtonsPressed::ShootBtn);
  // And a finger sliding keeps its own place: the other's slide does not move it.
  g.eng.input().push_pointer(PointerPhase::Down, 4, centre(g, "Combo"));
  g.eng.input().push_pointer(PointerPhase::Move, 3, centre(g, "AirShoot"));
  g.frames(1);
  EXPECT_EQ(area(g).pressedBtn, ButtonsPressed::ComboBtn);
  g.eng.input().push_pointer(PointerPhase::Up, 4, centre(g, "Combo"));
  g.frames(1);
  EXPECT_EQ(area(g).pressedBtn, ButtonsPressed::AirKickBtn);
  g.eng.input().push_pointer(PointerPhase::Up, 3, centre(g, "AirShoot"));
  g.frames(1);
  EXPECT_FALSE(area(g).buttonDown);
  EXPECT_EQ(area(g).pressedBtn, ButtonsPressed::None);
}

}  // namespace
