// Touch and keys as a player meets them in the first minute, on the real Game scene: a pause
// that pauses, a stun and a combo that hold for touch too, landings on anything, presses that
// act in their own frame, keys and touch that walk alike, and the desktop's own ways (Enter or
// Space past the card, buttons that show they are held or refused).
#include "controls/pressed_look.h"
#include "player/game_fixture.h"
#include "controls/touch_helpers.h"

namespace {

using engine::Key;
using engine::PointerPhase;
using engine::Vec2;
using player_test::Game;
using namespace touch_test;
namespace tp = tuning::player;
namespace tw = tuning::world;

float bot_x(Game& g) { return g.bot().transform().position().x; }
void tap(Game& g, Vec2 at) {
  finger(g, PointerPhase::Down, 9, at);
  finger(g, PointerPhase::Up, 9, at);
}
// The frame number of the frame about to run.
int64_t next_frame(Game& g) { return g.eng.time().frame() + 1; }
int64_t frame_of(const std::string& line) {
  return std::stoll(line.substr(line.find("\"frame\":") + 8));
}

TEST(PauseFault, NothingWalksWhilePlayStandsStill) {
  // A finger held on the movement area and the D key held when play stops; then 120 frames of
  // dragging the finger to and fro and holding D. Neither character may move, nor the ball.
  struct Case {
    const char* name;
    void (*stop)(Game&);
    bool resumes;
  };
  const Case cases[] = {
      {"the pause control", [](Game& g) { tap(g, centre(g, "PauseButton")); }, true},
      {"Esc", [](Game& g) {
         g.eng.input().push_key(Key::Escape, true);
         g.eng.input().push_key(Key::Escape, false);
       }, true},
      {"a lost focus", [](Game& g) { g.eng.input().push_focus_lost(); }, true},
      {"the final whistle", [](Game& g) { g.gc().playerScore = g.gc().scoreLimit; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game g("Tutorial=1\n");
    g.kick_off();
    g.stand_player_at(-5);
    g.place_ball({3, -1.35f, 0});
    finger(g, PointerPhase::Down, 1, point_for(g, 6));
    g.eng.input().push_key(Key::D, true);
    g.frames(5);
    ASSERT_EQ(g.player().currentMoveDirection, MoveDirecion::Right);
    c.stop(g);
    g.frames(1);
    float px = x_of(g), bx = bot_x(g);
    engine::Vec3 ball = g.ball().transform().position();
    for (int i = 0; i < 120; ++i) {
      finger(g, PointerPhase::Move, 1, point_for(g, i % 40 < 20 ? 8.0f : -8.0f));
      g.frames(1);
    }
    // Paused, nothing moves at all. After the final whistle the bodies stay in the physics for
    // two seconds, where a contact may settle one by a hair; but no walking step (0.075 a frame
    // or more) is taken.
    const float slack = c.resumes ? 0 : 0.01f;
    EXPECT_NEAR(x_of(g), px, slack) << "the player walked on";
    EXPECT_NEAR(bot_x(g), bx, slack) << "the bot walked on";
    if (c.resumes) {
      EXPECT_EQ(g.ball().transform().position(), ball);
      EXPECT_TRUE(g.find<PauseManager>().paused());
      // Resumed, the finger still down steers again as if just put down (toward -8, where it
      // was last dragged), while the D key the pause let go of counts for nothing until
      // pressed again.
      g.find<PauseManager>().UnPauseGame();
      g.frames(8);
      EXPECT_EQ(g.player().currentMoveDirection, MoveDirecion::Left) << "the held finger steers";
      EXPECT_LT(x_of(g), px - 0.5f);
      g.frames(22);
      finger(g, PointerPhase::Up, 1, point_for(g, 8));
      finger(g, PointerPhase::Down, 2, point_for(g, 6));
      g.frames(2);
      EXPECT_EQ(g.player().currentMoveDirection, MoveDirecion::Right) << "a new finger counts";
    }
  }
}

TEST(PauseFault, TheBotNeitherDecidesNorWalksBehindTheCard) {
  Game g;
  g.frames(3);
  Direction2Move dir = g.bot().MovingDir;
  float bx = bot_x(g);
  g.frames(120);
  EXPECT_EQ(g.bot().MovingDir, dir);
  EXPECT_EQ(bot_x(g), bx);
}

TEST(StunAndComboFault, TheMovementAreaMovesNothingDuringEither) {
  struct Case {
    const char* name;
    bool combo;
  };
  for (const Case& c : {Case{"stun", false}, Case{"super combo", true}}) {
    SCOPED_TRACE(c.name);
    Game g;
    g.bench_bot();
    g.kick_off();
    g.stand_player_at(-2);
    if (c.combo) {
      g.place_ball({x_of(g) + 1.1f, -1.35f, 0});
      g.frames(4);
      ASSERT_TRUE(g.player().canShoot);
      g.player().DoCombo();
      ASSERT_TRUE(g.player().comboTime);
    } else {
      g.place_ball({7, -1.35f, 0});
      g.player().stun();
    }
    float x0 = x_of(g);
    // A thumb held far to the right, and one far to the left: nothing moves either way.
    finger(g, PointerPhase::Down, 1, point_for(g, 8));
    g.frames(30);
    finger(g, PointerPhase::Move, 1, point_for(g, -8));
    g.frames(30);
    EXPECT_NEAR(x_of(g), x0, 1e-3);
    EXPECT_EQ(g.player().currentMoveDirection, MoveDirecion::None);
    // Once it is over, the held finger has its say again.
    g.seconds(3);
    EXPECT_FALSE(g.player().stunActive);
    EXPECT_FALSE(g.player().comboTime);
    g.seconds(1);
    EXPECT_LT(x_of(g), x0 - 3);
  }
}

TEST(LandingFault, ACharacterLandsOnWhateverItStandsOn) {
  // Dropped onto the ball or onto the other character's head, each may jump again from there.
  struct Case {
    const char* name;
    bool bot_falls;     // else the player falls
    bool onto_ball;     // else onto the other's head
  };
  const Case cases[] = {{"player on the ball", false, true},
                        {"player on the bot's head", false, false},
                        {"bot on the ball", true, true},
                        {"bot on the player's head", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game g;
    g.kick_off();
    engine::RigidBody& faller = c.bot_falls ? *g.bot().enemyRB : g.body();
    engine::RigidBody& other = c.bot_falls ? g.body() : *g.bot().enemyRB;
    if (c.bot_falls) g.bot().set_enabled(false);  // its rules would walk it off at once
    // The bot stands where it is put: its walking (round a ball under it, or up to the ball
    // under the player, which it then shoots away) is not what this looks at.
    g.bot().moveSpeed = 0;
    other.transform().set_position({0, tw::kCharacterY, 0});
    other.set_velocity({0, 0, 0});
    if (c.onto_ball) {
      other.transform().set_position({-6, tw::kCharacterY, 0});
      g.place_ball({0, tw::kFieldTop + tw::kBallRadius, 0});
      g.ball().set_kinematic(true);  // a ball that stays put under the character
    }
    g.frames(20);
    faller.transform().set_position({0, 2.6f, 0});
    faller.set_velocity({0, 0, 0});
    if (c.bot_falls) g.bot().canJump = false; else g.player().canJump = false;
    if (c.bot_falls) g.bot().set_enabled(true);
    // Its landing counts up there (the heads are slippery: later it may slide off).
    auto can_jump = [&] { return c.bot_falls ? g.bot().canJump : g.player().canJump; };
    // (Dropped from up there it bounces off the ball once or twice first.)
    for (int i = 0; i < 180 && !can_jump(); ++i) g.frames(1);
    EXPECT_TRUE(can_jump()) << "its landing counted";
    EXPECT_GT(faller.transform().position().y, tw::kCharacterY + 0.5f) << "it landed up there";
    size_t jumps = g.events("jump").size();
    if (c.bot_falls) g.bot().doJump(); else g.player().doJump();
    EXPECT_EQ(g.events("jump").size(), jumps + 1);
  }
}

TEST(SameFrameFault, KeysAndButtonsActInTheFrameTheyArePressed) {
  struct Case {
    const char* name;
    void (*press)(Game&);
    const char* event;  // what must come in the frame of the press
  };
  const Case cases[] = {
      {"W key", [](Game& g) { g.eng.input().push_key(Key::W, true); }, "\"event\":\"jump\""},
      {"Jump button", [](Game& g) { finger(g, PointerPhase::Down, 2, centre(g, "Jump")); },
       "\"event\":\"jump\""},
      {"J key", [](Game& g) { g.eng.input().push_key(Key::J, true); }, "\"kind\":\"shoot\""},
      {"Shoot button", [](Game& g) { finger(g, PointerPhase::Down, 2, centre(g, "Shoot")); },
       "\"kind\":\"shoot\""},
      {"D key", [](Game& g) { g.eng.input().push_key(Key::D, true); }, nullptr},
      {"movement area", [](Game& g) { finger(g, PointerPhase::Down, 1, point_for(g, 6)); },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game g;
    g.bench_bot();
    g.kick_off();
    g.stand_player_at(-2);
    g.place_ball({x_of(g) + 1.1f, -1.35f, 0});
    g.frames(4);
    float x0 = x_of(g);
    int64_t f = next_frame(g);
    size_t before = g.eng.trace().captured().size();
    c.press(g);
    g.frames(1);
    if (c.event) {
      bool seen = false;
      const auto& lines = g.eng.trace().captured();
      for (size_t i = before; i < lines.size(); ++i)
        if (lines[i].find(c.event) != std::string::npos) seen = frame_of(lines[i]) == f;
      EXPECT_TRUE(seen) << "no " << c.event << " in frame " << f;
    } else {
      EXPECT_NEAR(x_of(g), x0 + tp::kMoveSpeed, 1e-4) << "a step in the frame of the press";
    }
  }
}

TEST(AgreeFault, KeysAndTheMovementAreaWalkAlike) {
  // The same speed during the match, and neither walks before the kick-off whistle.
  struct Case {
    const char* name;
    bool key;
  };
  for (const Case& c : {Case{"D key", true}, Case{"movement area", false}}) {
    SCOPED_TRACE(c.name);
    Game g;
    g.bench_bot();
    g.dismiss();  // the countdown runs; the whistle has not gone
    float x0 = x_of(g);
    if (c.key) g.eng.input().push_key(Key::D, true);
    else finger(g, PointerPhase::Down, 1, point_for(g, 6));
    g.frames(60);
    EXPECT_EQ(x_of(g), x0) << "before the whistle";
    for (int i = 0; i < 600 && !g.gc().gameReady; ++i) g.frames(1);
    ASSERT_TRUE(g.gc().gameReady);
    g.frames(2);
    float x1 = x_of(g);
    g.frames(30);
    EXPECT_NEAR(x_of(g) - x1, 30 * tp::kMoveSpeed, 1e-3);
  }
}

TEST(DesktopFault, EnterOrSpaceDismissesTheCardAndDoesNothingElse) {
  for (Key k : {Key::Return, Key::Space}) {
    SCOPED_TRACE(engine::key_name(k));
    Game g("Tutorial=1\n");
    g.frames(2);
    ASSERT_TRUE(g.find<PauseManager>().paused());
    g.eng.input().push_key(k, true);
    g.frames(1);
    EXPECT_FALSE(g.find<PauseManager>().paused());
    EXPECT_EQ(g.scene().find("Tutorial"), nullptr) << "the card is gone";
    // Space held on: no jump from the key that dismissed the card.
    g.frames(30);
    EXPECT_TRUE(g.events("jump").empty());
    g.eng.input().push_key(k, false);
    for (int i = 0; i < 600 && !g.gc().gameReady; ++i) g.frames(1);
    EXPECT_TRUE(g.gc().gameReady) << "the kick-off followed";
  }
}

TEST(DesktopFault, ButtonsShowWhenTheyAreHeldAndWhenAMoveIsRefused) {
  Game g;
  g.bench_bot();
  g.kick_off();
  g.stand_player_at(-2);
  g.place_ball({6, -1.35f, 0});  // far out of reach
  g.frames(2);
  auto look = [&](const char* name) {
    return g.object(name).get_component_in_children<PressedLook>(true);
  };
  struct Case {
    const char* button;
    Key key;
  };
  const Case cases[] = {{"Shoot", Key::J}, {"HeadKick", Key::K}, {"AirShoot", Key::L},
                        {"Combo", Key::I}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // By touch: held, pressed; out of reach, refused; lifted, neither for long.
    engine::Rect rect = engine::screen_rect(g.object(c.button));
    finger(g, PointerPhase::Down, 2, centre(g, c.button));
    g.frames(1);
    EXPECT_TRUE(look(c.button)->pressed());
    EXPECT_TRUE(look(c.button)->refusing());
    // The button's rectangle, which the hit test reads, stays where it was; its picture sinks.
    engine::Rect now = engine::screen_rect(g.object(c.button));
    EXPECT_EQ(now.x, rect.x);
    EXPECT_EQ(now.width, rect.width);
    EXPECT_LT(engine::screen_rect(look(c.button)->object()).width, rect.width);
    finger(g, PointerPhase::Up, 2, centre(g, c.button));
    g.frames(30);
    EXPECT_FALSE(look(c.button)->pressed());
    EXPECT_FALSE(look(c.button)->refusing());
    // By key: the same on the same button.
    g.eng.input().push_key(c.key, true);
    g.frames(1);
    EXPECT_TRUE(look(c.button)->pressed());
    EXPECT_TRUE(look(c.button)->refusing());
    g.eng.input().push_key(c.key, false);
    g.frames(30);
  }
  // A press that acts gives no refusal.
  g.place_ball({x_of(g) + 1.1f, -1.35f, 0});
  g.frames(4);
  finger(g, PointerPhase::Down, 2, centre(g, "Shoot"));
  g.frames(1);
  EXPECT_EQ(g.strikes("shoot"), 1);
  EXPECT_FALSE(look("Shoot")->refusing());
  EXPECT_TRUE(look("Shoot")->pressed());
  // Jump is never refused: held, it jumps on each landing.
  finger(g, PointerPhase::Down, 3, centre(g, "Jump"));
  g.frames(1);
  EXPECT_TRUE(look("Jump")->pressed());
  EXPECT_FALSE(look("Jump")->refusing());
}

}  // namespace
