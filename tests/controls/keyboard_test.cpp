// The desktop keys on the real Game scene: they hold a direction or the jump and try the
// strikes like held buttons.
#include "player/game_fixture.h"

namespace {

using engine::Key;
using player_test::Game;
namespace tp = tuning::player;

float x_of(Game& g) { return g.body().transform().position().x; }
void press(Game& g, Key k) { g.eng.input().push_key(k, true); }
void release(Game& g, Key k) { g.eng.input().push_key(k, false); }

struct Keys : ::testing::Test {
  void SetUp() override {
    g.bench_bot();
    g.kick_off();
    g.place_ball({7, -1.35f, 0});
    g.stand_player_at(-4);
  }
  Game g;
};

TEST_F(Keys, DirectionKeysWalkWhileHeld) {
  struct Case {
    Key a, b;  // b = Unknown for a single key
    int dir;
  };
  const Case cases[] = {{Key::A, Key::Unknown, -1},    {Key::Left, Key::Unknown, -1},
                        {Key::D, Key::Unknown, 1},     {Key::Right, Key::Unknown, 1},
                        {Key::A, Key::D, 0},           {Key::Left, Key::Right, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.a) * 100 + int(c.b));
    g.stand_player_at(-4);
    press(g, c.a);
    if (c.b != Key::Unknown) press(g, c.b);
    g.frames(2);
    float x0 = x_of(g);
    g.frames(10);
    EXPECT_NEAR(x_of(g), x0 + 10 * c.dir * tp::kMoveSpeed, 1e-3);
    // Repeats while held change nothing.
    g.eng.input().push_key(c.a, true, true);
    g.frames(1);
    EXPECT_NEAR(x_of(g), x0 + 11 * c.dir * tp::kMoveSpeed, 1e-3);
    release(g, c.a);
    if (c.b != Key::Unknown) release(g, c.b);
    g.frames(1);
    float x1 = x_of(g);
    g.frames(10);
    EXPECT_NEAR(x_of(g), x1, 1e-3) << "letting go stops the character";
  }
}

TEST_F(Keys, AHeldDirectionComesBackAfterAStun) {
  press(g, Key::A);
  g.frames(2);
  g.player().stun();
  g.frames(30);
  EXPECT_EQ(g.player().currentMoveDirection, MoveDirecion::None);
  g.seconds(3);
  EXPECT_EQ(g.player().currentMoveDirection, MoveDirecion::Left);
  release(g, Key::A);
  g.frames(1);
  EXPECT_EQ(g.player().currentMoveDirection, MoveDirecion::None);
}

TEST_F(Keys, KeysLetGoWhileTheGameIsPaused) {
  press(g, Key::A);
  press(g, Key::W);
  g.frames(3);
  ASSERT_EQ(g.player().currentMoveDirection, MoveDirecion::Left);
  g.find<PauseManager>().PauseGame();
  g.frames(1);
  EXPECT_EQ(g.player().currentMoveDirection, MoveDirecion::None);
  EXPECT_FALSE(g.player().pressedJump);
  float x = x_of(g);
  g.player().setKickMode(1);
  press(g, Key::J);
  g.frames(30);
  EXPECT_EQ(x_of(g), x) << "no walking through the pause";
  EXPECT_EQ(g.strikes("shoot"), 0);
  // Still held when the game resumes: the pause let go of them, as of a finger; they count
  // once pressed again.
  g.find<PauseManager>().UnPauseGame();
  g.frames(2);
  EXPECT_EQ(g.player().currentMoveDirection, MoveDirecion::None);
  EXPECT_FALSE(g.player().pressedJump);
  EXPECT_EQ(x_of(g), x);
  release(g, Key::A);
  release(g, Key::W);
  g.frames(1);
  press(g, Key::A);
  press(g, Key::W);
  g.frames(2);
  EXPECT_EQ(g.player().currentMoveDirection, MoveDirecion::Left);
  EXPECT_TRUE(g.player().pressedJump);
  release(g, Key::A);
  release(g, Key::W);
  release(g, Key::J);
  g.frames(1);
}

TEST_F(Keys, JumpKeysHoldTheJump) {
  for (Key k : {Key::W, Key::Up, Key::Space}) {
    SCOPED_TRACE(int(k));
    press(g, k);
    g.frames(2);
    EXPECT_TRUE(g.player().pressedJump);
    EXPECT_FALSE(g.player().canJump);
    release(g, k);
    g.frames(1);
    EXPECT_FALSE(g.player().pressedJump);
    for (int i = 0; i < 200 && !g.player().canJump; ++i) g.frames(1);
    ASSERT_TRUE(g.player().canJump);
  }
}

TEST_F(Keys, StrikeKeysActLikeHeldButtons) {
  namespace tc = tuning::controls;
  struct Case {
    Key key;
    const char* kind;
    float cooldown;
  };
  for (const Case& c : {Case{Key::J, "shoot", tc::kCooldownShoot},
                        Case{Key::K, "header", tc::kCooldownHeadKick},
                        Case{Key::L, "kickup", tc::kCooldownKickInAir}}) {
    SCOPED_TRACE(c.kind);
    PlayerController& p = g.player();
    p.setKickMode(1);
    p.setKickMode(2);
    p.shootPower = p.kickPower = 0;  // the ball stays where it is
    // A tap within one frame still counts.
    press(g, c.key);
    release(g, c.key);
    g.frames(1);
    EXPECT_EQ(g.strikes(c.kind), 1);
    // Held: again on the first frame after the cooldown is over.
    press(g, c.key);
    int cooldown = int(std::lround(c.cooldown * 60));
    g.frames(cooldown - 1);
    EXPECT_EQ(g.strikes(c.kind), 1);
    g.frames(1);
    EXPECT_EQ(g.strikes(c.kind), 2);
    release(g, c.key);
    g.seconds(2);
    EXPECT_EQ(g.strikes(c.kind), 2);
  }
  // I: the super combo, once.
  Timers& t = g.player().timers;
  t.ComboBallKickTimer = t.ComboRotationBeforeShootTimer = t.ComboRotationAfterShootTimer = 0;
  press(g, Key::I);
  g.frames(10);
  release(g, Key::I);
  EXPECT_EQ(g.strikes("combo"), 1);
}

// A game controller, as its events reach the engine: the same operations as the keys.
TEST_F(Keys, TheGameControllerPlaysLikeTheKeys) {
  using engine::PadAxis;
  using engine::PadButton;
  engine::Input& in = g.eng.input();
  // Walking: the d-pad, or the stick pushed past its mark.
  struct Walk {
    PadButton button;  // Count: the stick
    float stick;
    int dir;
  } walks[] = {{PadButton::DpadLeft, 0, -1}, {PadButton::DpadRight, 0, 1},
               {PadButton::Count, -1, -1},   {PadButton::Count, 0.6f, 1},
               {PadButton::Count, 0.3f, 0}};
  for (const Walk& w : walks) {
    SCOPED_TRACE(testing::Message() << engine::pad_button_name(w.button) << " " << w.stick);
    g.stand_player_at(-4);
    if (w.button != PadButton::Count) in.push_pad_button(w.button, true);
    else in.push_pad_axis(PadAxis::LeftX, w.stick);
    g.frames(2);
    float x0 = x_of(g);
    g.frames(10);
    EXPECT_NEAR(x_of(g), x0 + 10 * w.dir * tp::kMoveSpeed, 1e-3);
    if (w.button != PadButton::Count) in.push_pad_button(w.button, false);
    else in.push_pad_axis(PadAxis::LeftX, 0);
    g.frames(1);
    float x1 = x_of(g);
    g.frames(5);
    EXPECT_NEAR(x_of(g), x1, 1e-3) << "letting go stops the character";
  }

  // A jumps.
  in.push_pad_button(PadButton::A, true);
  g.frames(2);
  EXPECT_TRUE(g.player().pressedJump);
  in.push_pad_button(PadButton::A, false);
  g.frames(1);
  EXPECT_FALSE(g.player().pressedJump);
  for (int i = 0; i < 200 && !g.player().canJump; ++i) g.frames(1);

  // The face buttons strike, a shoulder fires the combo.
  struct Strike {
    PadButton button;
    const char* kind;
  } strikes[] = {{PadButton::B, "shoot"}, {PadButton::X, "header"}, {PadButton::Y, "kickup"}};
  for (const Strike& st : strikes) {
    SCOPED_TRACE(st.kind);
    PlayerController& p = g.player();
    p.setKickMode(1);
    p.setKickMode(2);
    p.shootPower = p.kickPower = 0;
    const int before = g.strikes(st.kind);
    in.push_pad_button(st.button, true);
    in.push_pad_button(st.button, false);
    g.frames(1);
    EXPECT_EQ(g.strikes(st.kind), before + 1);
    g.seconds(2);
  }
  Timers& t = g.player().timers;
  t.ComboBallKickTimer = t.ComboRotationBeforeShootTimer = t.ComboRotationAfterShootTimer = 0;
  in.push_pad_button(PadButton::RightShoulder, true);
  g.frames(10);
  in.push_pad_button(PadButton::RightShoulder, false);
  EXPECT_EQ(g.strikes("combo"), 1);
  g.seconds(3);

  // The stick held through a pause walks no more until it is let go and pushed again.
  g.stand_player_at(-4);
  in.push_pad_axis(PadAxis::LeftX, 1);
  g.frames(2);
  g.find<PauseManager>().PauseGame();
  g.frames(5);
  g.find<PauseManager>().UnPauseGame();
  g.frames(2);
  EXPECT_EQ(g.player().currentMoveDirection, MoveDirecion::None);
  in.push_pad_axis(PadAxis::LeftX, 0);
  g.frames(1);
  in.push_pad_axis(PadAxis::LeftX, 1);
  g.frames(2);
  EXPECT_EQ(g.player().currentMoveDirection, MoveDirecion::Right);
  in.push_pad_axis(PadAxis::LeftX, 0);
  g.frames(1);
}

}  // namespace
