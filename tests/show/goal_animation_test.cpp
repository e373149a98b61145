// The goal and time-up announcements: timings, restarts, the state they leave, and pauses.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "match/goal_animation.h"
#include "show/show_fixture.h"

namespace {

// Runs a GoalAnimation on a small scene of bare objects and compares their scales and active flags
// with the expected ones, frame by frame. build() has to come first, since the pointers are null
// until it has filled them and wired the same objects into the component. A test then starts one
// of the announcements and advances time with frames(). Waits are checked by counting frames of
// 1/60 s, so 0.2 s is 12 frames. Scales that grow by repeated small steps are compared with a
// tolerance, while the scale left at the end is mostly checked exactly.
struct Announcements : ShowFixture {
  GoalAnimation* ga = nullptr;
  engine::Object* panel = nullptr;
  engine::Object* picture = nullptr;
  engine::Object* time_up_parent = nullptr;
  engine::Object* time_up = nullptr;
  engine::Object* player_bg = nullptr;
  engine::Object* enemy_bg = nullptr;
  std::vector<engine::Object*> letters;

  // Call it once per fixture, as the letters are appended to both lists. It leaves the panel, the
  // letters, the picture and the time-up parent hidden, so a test sees the component itself switch
  // them on.
  void build(int letter_count) {
    load([this, letter_count](engine::Scene& s) {
      engine::Object& root = s.create("Show");
      ga = &root.add_component<GoalAnimation>();
      panel = &s.create("GoalPanel", &root);
      for (int i = 0; i < letter_count; ++i) {
        engine::Object& l = s.create("Letter", panel);
        l.set_active(false);
        letters.push_back(&l);
        ga->GoalLetters.push_back(&l);
      }
      panel->set_active(false);
      picture = &s.create("GoalPanelPicture", &root);
      picture->set_active(false);
      time_up_parent = &s.create("TimeUp", &root);
      time_up = &s.create("TimeUpPanel", time_up_parent);
      // Only the parent is switched off; the picture's own flag stays as it was created.
      time_up_parent->set_active(false);
      player_bg = &s.create("PlayerScoreBG", &root);
      enemy_bg = &s.create("EnemyScoreBG", &root);
      // The backgrounds rest mirrored, at x = -1, which is also the scale a pulse leaves behind.
      player_bg->transform().set_local_scale({-1, 1, 1});
      enemy_bg->transform().set_local_scale({-1, 1, 1});
      ga->GoalPanel = panel;
      ga->GoalPanelPicture = picture;
      ga->TimeUpPanel = time_up;
      ga->playerScoreBG = player_bg;
      ga->enemyScoreBG = enemy_bg;
    });
  }
  float panel_x() const { return panel->transform().local_scale().x; }
  // Counts each letter's own flag, whatever the state of the panel above it. A count of 0 after
  // the panel has hidden therefore shows that the letters themselves were switched off.
  int letters_shown() const {
    return int(std::count_if(letters.begin(), letters.end(),
                             [](engine::Object* l) { return l->active_self(); }));
  }
  // Runs frames until the letters panel hides (at most `limit`); returns the scales seen.
  std::vector<float> run_until_panel_hides(int limit) {
    std::vector<float> seen;
    // The flag is tested before each frame, so the last value recorded is the scale after the
    // panel was hidden and reset. The result is empty if the panel was hidden from the start.
    for (int i = 0; i < limit && panel->active_self(); ++i) {
      frames(1);
      seen.push_back(panel_x());
    }
    return seen;
  }
};

TEST(GoalAnimation, LettersAppearOneByOneThenThePanelSwellsShrinksAndHides) {
  Announcements a;
  a.build(5);
  a.ga->startAnimation();
  EXPECT_TRUE(a.panel->active_self());  // the first step runs inside the call
  EXPECT_EQ(a.letters_shown(), 0);

  // Letter i shows 0.2 + 0.2 i seconds in (frames of 1/60 s): 12, 24, 36, 48, 60.
  for (int f = 1; f <= 72; ++f) {
    a.frames(1);
    // Division rounds down: frame 23 gives 1 and frame 24 gives 2. At frame 72 it would give 6,
    // which the cap holds at the five letters there are.
    int expected = std::min(5, f / 12);
    ASSERT_EQ(a.letters_shown(), expected) << "frame " << f;
    if (f < 72) {
      ASSERT_FLOAT_EQ(a.panel_x(), 1) << "the panel must not swell before 1.2 s";
    }
  }
  EXPECT_NEAR(a.panel_x(), 1.01f, 1e-5f);  // the swell's first step, at 1.2 s

  std::vector<float> seen = a.run_until_panel_hides(200);
  ASSERT_FALSE(a.panel->active_self());
  float peak = *std::max_element(seen.begin(), seen.end());
  // Leaves out the last entry, which is the reset scale and not a step of the shrinking. The
  // tolerance of 0.0151 is one and a half steps of 0.01, as a limit may be passed by one step.
  float low = *std::min_element(seen.begin(), seen.end() - 1);
  EXPECT_NEAR(peak, 1.2f, 0.0151f);
  EXPECT_NEAR(low, 0.8f, 0.0151f);
  // Each step lasts one frame with the default speed: about 20 up and 40 down.
  EXPECT_GE(seen.size(), 58u);
  EXPECT_LE(seen.size(), 64u);
  EXPECT_TRUE(near(a.panel->transform().local_scale(), {1, 1, 1}, 0));
  EXPECT_EQ(a.letters_shown(), 0);
  EXPECT_EQ(a.ga->running_routines("GoalAnimationR"), 0);
}

TEST(GoalAnimation, RestartMidSwellStartsOverFromTheScaleItWasStoppedAt) {
  Announcements a;
  a.build(5);
  a.ga->startAnimation();
  // Frame 72 takes the first step, to 1.01, and nine more frames bring the panel to 1.10.
  a.frames(72 + 9);  // ten steps into the swell
  float stopped_at = a.panel_x();
  ASSERT_NEAR(stopped_at, 1.10f, 1e-4f);

  a.ga->startAnimation();
  // One routine and not two: the new start replaces the one in progress, otherwise both would
  // scale the panel.
  EXPECT_EQ(a.ga->running_routines("GoalAnimationR"), 1);
  // The letters stay up (nothing resets them) and the panel holds its scale while the word is
  // spelt again.
  for (int f = 0; f < 71; ++f) {
    a.frames(1);
    ASSERT_FLOAT_EQ(a.panel_x(), stopped_at) << "frame " << f;
    ASSERT_EQ(a.letters_shown(), 5);
  }
  std::vector<float> seen = a.run_until_panel_hides(200);
  float peak = *std::max_element(seen.begin(), seen.end());
  // The swell is measured from the scale it starts at, so here it peaks near 1.10 + 0.2 = 1.30 and
  // not at 1.2. The end does not depend on this: the panel still finishes at exactly 1.
  EXPECT_NEAR(peak, stopped_at + 0.2f, 0.0151f);
  EXPECT_FALSE(a.panel->active_self());
  EXPECT_TRUE(near(a.panel->transform().local_scale(), {1, 1, 1}, 0));
  EXPECT_EQ(a.letters_shown(), 0);
}

TEST(GoalAnimation, WithNoLettersThePanelOnlySwellsShrinksAndHides) {
  Announcements a;
  a.build(0);
  a.ga->startAnimation();
  // Without letters only the first wait of 0.2 s is left, so the swell starts at frame 12 instead
  // of 72.
  a.frames(11);
  EXPECT_FLOAT_EQ(a.panel_x(), 1);
  a.frames(1);
  EXPECT_NEAR(a.panel_x(), 1.01f, 1e-5f);  // at 0.2 s
  a.run_until_panel_hides(200);
  EXPECT_FALSE(a.panel->active_self());
  EXPECT_TRUE(near(a.panel->transform().local_scale(), {1, 1, 1}, 0));
}

TEST(GoalAnimation, PictureGrowsFromNothingAndShrinksBackThenHidesAtFullScale) {
  Announcements a;
  a.build(5);
  a.ga->PlayWholePictureInsteadOfLetters = true;
  a.ga->startAnimation();
  EXPECT_TRUE(a.picture->active_self());
  EXPECT_TRUE(near(a.picture->transform().local_scale(), {0, 0, 0}, 0));
  EXPECT_FALSE(a.panel->active_self()) << "the letters panel is not used";
  a.frames(11);
  EXPECT_FLOAT_EQ(a.picture->transform().local_scale().x, 0);
  a.frames(1);
  EXPECT_NEAR(a.picture->transform().local_scale().x, 0.03f, 1e-6f);
  float peak = 0;
  int n = 0;
  while (a.picture->active_self() && n++ < 200) {
    // Read before the frame runs, so the full scale set on hiding is not mistaken for part of the
    // growth.
    peak = std::max(peak, a.picture->transform().local_scale().x);
    // Only x is expected to follow the growth; z is 0 just after the start but 1 from the first
    // step on.
    EXPECT_FLOAT_EQ(a.picture->transform().local_scale().z, 1);
    a.frames(1);
  }
  EXPECT_FALSE(a.picture->active_self());
  EXPECT_GE(peak, 1.0f);
  // In steps of 0.03 the 33rd reaches 0.99 and the 34th 1.02, so the peak may lie up to one step
  // above 1.
  EXPECT_LE(peak, 1.031f);
  EXPECT_TRUE(near(a.picture->transform().local_scale(), {1, 1, 1}, 0));
  EXPECT_EQ(a.ga->running_routines("GoalAnimationWithPicture"), 0);
}

TEST(GoalAnimation, TimeUpPictureStaysAtFullSizeForOneSecondThenItsParentHides) {
  Announcements a;
  a.build(5);
  a.ga->startTimeUpAnimation();
  EXPECT_TRUE(a.time_up_parent->active_self());
  EXPECT_TRUE(near(a.time_up->transform().local_scale(), {0, 0, 0}, 0));
  a.frames(5);
  EXPECT_FLOAT_EQ(a.time_up->transform().local_scale().x, 0);
  a.frames(1);  // 0.1 s
  EXPECT_NEAR(a.time_up->transform().local_scale().x, 0.01f, 1e-6f);

  // The last step of the growth passes 1 a little; the next frame puts it at exactly 1.
  int full_at = -1;
  float last = 0.01f;
  for (int f = 7; f < 200 && full_at < 0; ++f) {
    a.frames(1);
    float x = a.time_up->transform().local_scale().x;
    // Exactly 1 right after a value above 1 marks the correction that ends the growth. That frame
    // is a small drop, so it must be kept out of the check that the picture only grows.
    if (x == 1 && last > 1) full_at = f;
    else ASSERT_GE(x, last) << "the picture only grows";
    last = x;
  }
  // The first step falls on frame 6, so the hundredth comes at about frame 105.
  ASSERT_GT(full_at, 100);  // about a hundred steps of 0.01
  EXPECT_TRUE(near(a.time_up->transform().local_scale(), {1, 1, 1}, 0));
  // 59 frames and then one more make the full second, which pins the hiding to a single frame.
  a.frames(59);
  EXPECT_TRUE(a.time_up_parent->active_self());
  a.frames(1);
  EXPECT_FALSE(a.time_up_parent->active_self());
  EXPECT_TRUE(near(a.time_up->transform().local_scale(), {1, 1, 1}, 0));
}

TEST(GoalAnimation, ScorePulseWorksOnOneSideOnlyAndIgnoresOtherSides) {
  struct Case {
    int mode;
    bool player_moves, enemy_moves;
  };
  for (Case c : {Case{1, true, false}, Case{2, false, true}, Case{3, false, false}}) {
    SCOPED_TRACE(c.mode);
    Announcements a;
    a.build(0);
    a.enemy_bg->transform().set_local_scale({-1.5f, 1, 1});  // shows that the end is fixed
    engine::Vec3 enemy_before = a.enemy_bg->transform().local_scale();
    a.ga->startScoreAnimation(c.mode);
    a.frames(59);  // the pulse waits a second first
    EXPECT_TRUE(near(a.player_bg->transform().local_scale(), {-1, 1, 1}, 0));
    EXPECT_TRUE(near(a.enemy_bg->transform().local_scale(), enemy_before, 0));
    float widest = 0;
    for (int f = 0; f < 120; ++f) {
      a.frames(1);
      // For mode 3 neither side should move, and the player's background is watched in its place.
      engine::Object* bg = c.mode == 2 ? a.enemy_bg : a.player_bg;
      // The backgrounds have a negative x, so the sign is turned to make the widest one the
      // largest number.
      widest = std::max(widest, -bg->transform().local_scale().x);
    }
    // Whatever the background's scale was, a pulse leaves it at (-1, 1, 1).
    engine::Vec3 enemy_after = c.enemy_moves ? engine::Vec3{-1, 1, 1} : enemy_before;
    EXPECT_TRUE(near(a.enemy_bg->transform().local_scale(), enemy_after));
    EXPECT_TRUE(near(a.player_bg->transform().local_scale(), {-1, 1, 1}));
    // At the top the background is wider by scaleTimes + 0.1.
    float expected_widest = c.player_moves ? 1.3f : (c.enemy_moves ? 1.8f : 1.0f);
    EXPECT_NEAR(widest, expected_widest, 0.0151f);
    // Nothing else was started in this scene, so an empty scheduler means the pulse itself has
    // finished.
    EXPECT_EQ(a.eng.scene().scheduler().size(), 0u) << "the pulse has ended";
  }
}

TEST(GoalAnimation, PauseFreezesAnAnnouncementAndItGoesOnAfterwards) {
  Announcements a;
  a.build(5);
  a.ga->startAnimation();
  // Frame 72 takes the first step of the swell and four more bring the panel to about 1.05.
  a.frames(72 + 4);
  float x = a.panel_x();
  a.eng.time().set_time_scale(0);
  a.frames(1);  // the frame that was due when the pause came
  float held = a.panel_x();
  // At most one more step of 0.01 may land after the clock stops; from then on the scale must not
  // move.
  EXPECT_LE(held - x, 0.0101f);
  a.frames(120);
  EXPECT_FLOAT_EQ(a.panel_x(), held);
  EXPECT_TRUE(a.panel->active_self());
  a.eng.time().set_time_scale(1);
  a.frames(2);
  EXPECT_GT(a.panel_x(), held);
  a.run_until_panel_hides(200);
  EXPECT_FALSE(a.panel->active_self());
}

}  // namespace
