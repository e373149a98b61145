// Two people on one device: the stored "Players" decides whether the right-hand character is the
// bot or a second human, who has the left one's moves mirrored (it attacks the left goal), and
// the pause and the tutorial card hold and let go of both players' controls.
#include "player/game_fixture.h"

namespace {

using player_test::Game;

PlayerController* second_player(Game& g) {
  PlayerController* out = nullptr;
  g.scene().for_each_component<PlayerController>([&](PlayerController& p) {
    if (p.side == 2) out = &p;
  });
  return out;
}

TEST(TwoPlayers, OnlyAStored2MakesTheRightSideASecondPlayer) {
  const struct {
    const char* settings;
    bool two;
  } cases[] = {{"", false},           {"Players=1\n", false}, {"Players=0\n", false},
               {"Players=3\n", false}, {"Players=-2\n", false}, {"Players=2\n", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    Game g(c.settings);
    g.frames(1);
    PlayerController* p2 = second_player(g);
    EnemyController* bot = g.scene().find_component<EnemyController>();
    EXPECT_EQ(p2 != nullptr, c.two);
    EXPECT_EQ(bot != nullptr, !c.two) << "the bot is built only for one player";
    engine::Object* right = g.scene().find_with_tag("EnemyHead");
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->get_component<PlayerController>() != nullptr, c.two);
    EXPECT_EQ(g.scene().find("P2ActionArea") != nullptr, c.two);
    if (!p2) continue;
    EXPECT_GT(p2->transform().position().x, 0) << "on the right half";
    EXPECT_NE(p2->indexAvatar, g.player().indexAvatar) << "not the left one's face";
  }
}

// The second player wears the next avatar the cup has opened after the left one's: never one
// the menu would not let a player pick.
TEST(TwoPlayers, TheSecondPlayerWearsTheNextOpenAvatar) {
  const struct {
    const char* settings;
    int left, right;
  } cases[] = {{"Players=2\n", 0, 1},
               {"Players=2\nselectedAvatar=1\n", 1, 0},
               {"Players=2\nselectedAvatar=1\nUnlockAvatar3=1\n", 1, 3},
               {"Players=2\nselectedAvatar=1\nUnlockAvatar2=1\n", 1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    Game g(c.settings);
    g.frames(1);
    PlayerController* p2 = second_player(g);
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(g.player().indexAvatar, c.left);
    EXPECT_EQ(p2->indexAvatar, c.right);
  }
}

// Each strike of each side, on the ground with the ball in front of it: the left side's push
// the ball to the right (toward the goal it attacks), the right side's to the left, as far.
TEST(TwoPlayers, TheRightPlayersStrikesAreTheLeftOnesMirrored) {
  const struct {
    const char* name;
    void (PlayerController::*strike)();
    bool up_only;  // the kick-up goes straight up
  } strikes[] = {{"shoot", &PlayerController::shoot, false},
                 {"header", &PlayerController::HeadKick, false},
                 {"kickup", &PlayerController::kickInAir, true}};
  for (const auto& st : strikes) {
    SCOPED_TRACE(st.name);
    engine::Vec3 pushed[2];
    for (int side : {1, 2}) {
      Game g("Players=2\nTutorial=1\n");
      g.kick_off();
      PlayerController& p = side == 1 ? g.player() : *second_player(g);
      PlayerController& other = side == 1 ? *second_player(g) : g.player();
      const float ahead = side == 1 ? 1.0f : -1.0f;
      // The other side out of the way, this one in its own half.
      other.playerRB->transform().set_position({-ahead * 8, tuning::world::kCharacterY, 0});
      p.UnsetDirection();
      p.playerRB->transform().set_position({-ahead * 3, tuning::world::kCharacterY, 0});
      p.playerRB->set_velocity({0, 0, 0});
      g.frames(40);
      // Held still in each zone the strike needs.
      p.canShoot = p.canHeadKick = true;
      p.canJump = true;
      g.place_ball(p.transform().position() + engine::Vec3{ahead * 0.9f, 0.5f, 0});
      g.ball().set_kinematic(true);
      g.frames(1);
      g.ball().set_kinematic(false);
      (p.*st.strike)();
      g.next_step();
      pushed[side - 1] = g.ball().velocity();
      EXPECT_EQ(g.events("strike").size(), 1u);
      EXPECT_NE(g.events("strike").back().find(side == 1 ? "\"by\":\"player\"" : "\"by\":\"player2\""),
                std::string::npos);
    }
    EXPECT_NEAR(pushed[0].x, -pushed[1].x, 0.05f);
    EXPECT_NEAR(pushed[0].y, pushed[1].y, 0.05f);
    if (!st.up_only) { EXPECT_GT(pushed[0].x, 0.5f) << "toward the goal it attacks"; }
  }
}

// The pause and the tutorial card: while either shows, neither player's fingers nor keys move
// anyone; resumed, both play again.
TEST(TwoPlayers, ThePauseAndTheCardHoldBothPlayers) {
  Game g("Players=2\n", {2340, 1080});
  g.frames(2);
  PlayerController& p2 = *second_player(g);
  auto centre = [&](engine::Object& o) { return engine::screen_rect(o).center(); };
  engine::Object& p2_area = g.object("P2JoystickArea");
  engine::Object& p1_area = g.object("JoystickArea");
  // On the card: a finger on each movement area moves no one.
  const float x1 = g.player().transform().position().x, x2 = p2.transform().position().x;
  engine::Rect r1 = engine::screen_rect(p1_area), r2 = engine::screen_rect(p2_area);
  g.eng.input().push_pointer(engine::PointerPhase::Down, 1, {r1.x_max() - 4, r1.y_min() + 40});
  g.eng.input().push_pointer(engine::PointerPhase::Down, 2, {r2.x_min() + 4, r2.y_min() + 40});
  g.frames(30);
  EXPECT_FLOAT_EQ(g.player().transform().position().x, x1);
  EXPECT_FLOAT_EQ(p2.transform().position().x, x2);
  g.eng.input().push_pointer(engine::PointerPhase::Up, 1, {r1.x_max() - 4, r1.y_min() + 40});
  g.eng.input().push_pointer(engine::PointerPhase::Up, 2, {r2.x_min() + 4, r2.y_min() + 40});
  g.frames(1);
  g.kick_off();

  // In play, the arrows walk the right one (toward the middle), A the left one.
  g.eng.input().push_key(engine::Key::Left, true);
  g.eng.input().push_key(engine::Key::D, true);
  g.frames(20);
  EXPECT_LT(p2.transform().position().x, x2 - 0.5f);
  EXPECT_GT(g.player().transform().position().x, x1 + 0.5f);
  // Paused with the keys still held: no one walks, and both stop.
  g.find<PauseManager>().PauseGame();
  g.frames(1);
  const float px1 = g.player().transform().position().x, px2 = p2.transform().position().x;
  g.frames(30);
  EXPECT_FLOAT_EQ(g.player().transform().position().x, px1);
  EXPECT_FLOAT_EQ(p2.transform().position().x, px2);
  EXPECT_EQ(p2.currentMoveDirection, MoveDirecion::None);
  EXPECT_EQ(g.player().currentMoveDirection, MoveDirecion::None);
  // The pause panel has no hand to choose with two players: each set keeps its end.
  EXPECT_EQ(g.scene().find("HandSwitch"), nullptr);
  g.frames(30);  // the panel has popped in
  const engine::Vec2 resume = centre(g.object("Resume"));
  g.eng.input().push_pointer(engine::PointerPhase::Down, 5, resume);
  g.eng.input().push_pointer(engine::PointerPhase::Up, 5, resume);
  g.frames(2);
  EXPECT_FLOAT_EQ(g.eng.time().time_scale(), 1);
  // Keys held through the pause count again only once pressed anew.
  g.eng.input().push_key(engine::Key::Left, false);
  g.eng.input().push_key(engine::Key::D, false);
  g.frames(1);
  g.eng.input().push_key(engine::Key::Left, true);
  g.frames(20);
  EXPECT_LT(p2.transform().position().x, px2 - 0.5f);
}

}  // namespace
