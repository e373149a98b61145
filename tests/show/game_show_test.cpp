// The show inside the real Game scene: what the show step hands to the match controller and the
// ball, the HUD out of sight until the kick-off, the countdown and slide-in after the tutorial,
// the borders at the view's edges, and announcements and hit bursts during a real match.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <string>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/ui.h"
#include "match/ball_controller.h"
#include "match/counter_controller.h"
#include "match/game_controller.h"
#include "match/goal_animation.h"
#include "match/gui_start_load.h"
#include "match/match_options.h"
#include "player/animated_atlas.h"
#include "scenes/scenes.h"
#include "show/show_fixture.h"

namespace {

// Loads the registered Game scene with a fixed seed and fixed settings, then plays it through taps
// and frames as a user would. The accessors start from the GameController's static pointer and
// reach the announcements and the HUD through its fields. The tests check first the wiring at
// rest, then the steps that follow the tutorial's dismissal, and last a whole match up to its
// time-up picture. Nothing counts down or slides in until dismiss_tutorial() is called, so tests
// of the running match call it first.
struct Game : ShowFixture {
  // The settings are written before the scene is loaded, so they are in place when its objects are
  // built. With the default time_index of 0 the match lasts 60 s.
  explicit Game(engine::Platform* platform = nullptr, int time_index = 0, int score_index = 3)
      : ShowFixture(config(), platform) {
    eng.settings().set_int(keys::TimeMinutes, time_index);
    eng.settings().set_int(keys::ScoreLimit, score_index);
    eng.settings().set_int(keys::Tutorial, 1);
    scenes::register_all(eng);
    eng.load_scene(scenes::kGame);
  }
  // Static because its result is an argument to the base constructor, which runs before any part
  // of Game exists.
  static engine::EngineConfig config() {
    engine::EngineConfig c;
    c.seed = 11;
    return c;
  }
  GameController& gc() { return *GameController::instace; }
  GoalAnimation& ga() { return *gc().goalAnim; }
  guiStartLoad& gui() { return *gc().GUIAnim; }
  // Taps the tutorial card's dismiss control, as a finger would.
  void dismiss_tutorial() {
    engine::Object* o = eng.scene().find("TutorialDismiss");
    // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
    // with the card still up.
    ASSERT_NE(o, nullptr);
    engine::Vec2 c = engine::screen_rect(*o).center();
    // Both events carry the same pointer id and position, so they form one tap, and the single
    // frame below handles the pair.
    eng.input().push_pointer(engine::PointerPhase::Down, 1, c);
    eng.input().push_pointer(engine::PointerPhase::Up, 1, c);
    frames(1);
  }
  // The order matters to the tests: 0 is the clock, which grows first, and 1 the background, which
  // follows it. The index is not checked and must be 0 to 7.
  engine::Object* hud(int i) {
    guiStartLoad& g = gui();
    engine::Ref<engine::Object> all[] = {g.Timer,        g.BackGroundGui, g.PlayerAvatar,
                                         g.EnemyAvatar,  g.PlayerScore,   g.EnemyScore,
                                         g.PlayerName,   g.EnemyName};
    return all[i].get();
  }
};

TEST(GameShow, TheShowIsWiredIntoTheMatchAndWaitsOutOfSight) {
  Game g;
  GameController& gc = g.gc();
  ASSERT_TRUE(gc.goalAnim);
  ASSERT_TRUE(gc.GUIAnim);
  ASSERT_TRUE(gc.counter);
  EXPECT_TRUE(gc.counter->is_template());
  EXPECT_NE(gc.counter->get_component<CounterController>(), nullptr);
  BallController* ball = g.eng.scene().find_component<BallController>();
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->GA.get(), gc.goalAnim.get());
  ASSERT_TRUE(ball->hitEffect);
  EXPECT_TRUE(ball->hitEffect->is_template());
  EXPECT_NE(ball->hitEffect->get_component<AnimatedAtlas>(), nullptr);

  GoalAnimation& ga = g.ga();
  EXPECT_FALSE(ga.GoalPanel->active_self());
  EXPECT_FALSE(ga.GoalPanelPicture->active_self());
  EXPECT_FALSE(ga.TimeUpPanel->parent()->active_self());
  ASSERT_EQ(ga.GoalLetters.size(), 5u);
  for (auto& l : ga.GoalLetters) EXPECT_FALSE(l->active_self());
  EXPECT_TRUE(ga.playerScoreBG);
  EXPECT_TRUE(ga.enemyScoreBG);

  g.frames(30);  // behind the tutorial card: the HUD's bar is out of sight, its groups whole
  engine::Object* bar = g.hud(1)->parent();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(near(bar->transform().local_scale(), {0, 0, 1}, 0));
  for (int i = 0; i < 8; ++i) {
    ASSERT_NE(g.hud(i), nullptr) << i;
    EXPECT_EQ(g.hud(i)->parent(), bar) << i;
  }
}

TEST(GameShow, DismissingTheTutorialCountsDownAndSlidesTheHudIn) {
  Game g;
  g.frames(10);
  g.dismiss_tutorial();
  g.frames(1);
  engine::Object* counter = g.eng.scene().find("Starting-Time-Counter");
  ASSERT_NE(counter, nullptr);
  engine::Ref<engine::Object> copy(counter);
  auto* cc = counter->get_component<CounterController>();
  EXPECT_EQ(counter->get_component_in_children<engine::Renderer>()->drawn_material()->main_texture,
            cc->number[0]);
  // The HUD grows in as one piece: its bar grows with everything on it, past full size and
  // back, while the slide-in of each group finds them whole already.
  engine::Object* bar = g.hud(1)->parent();
  EXPECT_GT(bar->transform().local_scale().x, 0) << "the HUD starts growing with the countdown";
  for (int i = 0; i < 8; ++i)
    EXPECT_TRUE(near(g.hud(i)->transform().local_scale(), {1, 1, 1}, 1e-4f)) << i;
  float top = 0;
  for (int f = 0; f < 60; ++f) {
    g.frames(1);
    top = std::max(top, bar->transform().local_scale().x);
  }
  EXPECT_GT(top, 1.02f) << "no overshoot";
  EXPECT_FLOAT_EQ(bar->transform().local_scale().x, 1);

  g.frames(60 * 2);
  EXPECT_FALSE(copy) << "the countdown is gone after three seconds";
  for (int i = 0; i < 8; ++i)
    EXPECT_TRUE(near(g.hud(i)->transform().local_scale(), {1, 1, 1}, 1e-4f)) << i;
}

TEST(GameShow, BordersSitAtTheEdgesOfTheViewTheMatchShows) {
  for (engine::Vec2 screen : {engine::Vec2{1920, 1080}, engine::Vec2{1440, 1080},
                              engine::Vec2{2340, 1080}}) {
    SCOPED_TRACE(screen.x);
    // Declared before the game, which holds a pointer to it, so it is destroyed after the game.
    engine::NullPlatform platform(screen);
    Game g(&platform);
    g.frames(2);
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    // orthographic_size is half the view's height, and the aspect ratio turns it into half the
    // width. For a size of 5, a 1920 x 1080 screen gives 8.89 and a 1440 x 1080 one 6.67.
    float edge = cam->orthographic_size * screen.x / screen.y;
    engine::Object* left = g.eng.scene().find("BorderLeft");
    engine::Object* right = g.eng.scene().find("BorderRight");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(near(left->transform().position(), {cam->transform().position().x - edge, 2.14f,
                                                     -1}, 1e-3f));
    EXPECT_TRUE(near(right->transform().position(), {cam->transform().position().x + edge, 2.14f,
                                                      -1}, 1e-3f));
  }
}

TEST(GameShow, AMatchAnnouncesGoalsLeavesHitBurstsAndEndsOnTheTimeUpPicture) {
  Game g;
  g.frames(5);
  g.dismiss_tutorial();
  GoalAnimation& ga = g.ga();
  int goals = 0, bursts_ended = 0, burst_born = -1;
  // Starts as true because no goal is waiting for its announcement yet; otherwise the first goal
  // would fail the check in the loop.
  bool announced = true, time_up_seen = false;
  engine::Ref<engine::Object> burst;
  // A 60 s match after a 3 s countdown and the whistle.
  for (int f = 0; f < 60 * 70 && !time_up_seen; ++f) {
    // Adding both scores catches a goal by either side with one comparison.
    int before = g.gc().playerScore + g.gc().EnemyScore;
    g.frames(1);
    if (g.gc().playerScore + g.gc().EnemyScore > before) {
      ASSERT_TRUE(announced) << "the last goal was announced";
      announced = false;
      ++goals;
    }
    // Comes after the goal check, so a panel that opens in the very frame of the goal counts as
    // its announcement.
    if (ga.GoalPanel->active_self()) announced = true;
    // Follow one burst at a time from its first frame to its removal.
    if (burst_born >= 0 && !burst) {
      EXPECT_LE(f - burst_born, 40) << "a burst plays its 16 tiles once, then goes";
      ++bursts_ended;
      burst_born = -1;
    }
    if (engine::Object* hit = g.eng.scene().find("hitGfx"); hit && burst_born < 0) {
      burst = hit;
      burst_born = f;
    }
    time_up_seen = ga.TimeUpPanel->parent()->active_self();
  }
  EXPECT_TRUE(time_up_seen);
  EXPECT_GT(goals, 0) << "the bot scores in a minute against a player who stands still";
  EXPECT_GT(bursts_ended, 0);
  g.frames(3);
  // A goal just before the end may not have had its panel yet when the loop stopped; the three
  // extra frames give it time to open.
  EXPECT_TRUE(announced || ga.GoalPanel->active_self());
}

}  // namespace
