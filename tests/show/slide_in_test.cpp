// The HUD slide-in at kick-off: five phases, one after another, each bringing its elements from
// wherever they are to full size; a phase of 0 s is skipped; a pause holds everything.
#include <gtest/gtest.h>

#include <array>

#include "match/gui_start_load.h"
#include "show/show_fixture.h"

namespace {

struct SlideIn : ShowFixture {
  guiStartLoad* gui = nullptr;
  std::array<engine::Object*, 8> hud{};  // timer, background, avatars, scores, names

  explicit SlideIn(float background_timer = 1) {
    load([this, background_timer](engine::Scene& s) {
      const char* names[] = {"Timer",       "Background",  "PlayerAvatar", "EnemyAvatar",
                             "PlayerScore", "EnemyScore",  "PlayerName",   "EnemyName"};
      for (size_t i = 0; i < hud.size(); ++i) {
        hud[i] = &s.create(names[i]);
        hud[i]->transform().set_local_scale({0, 0, 0});
      }
      gui = &s.create("GUI").add_component<guiStartLoad>();
      gui->BackgroundTimer = background_timer;
      gui->Timer = hud[0];
      gui->BackGroundGui = hud[1];
      gui->PlayerAvatar = hud[2];
      gui->EnemyAvatar = hud[3];
      gui->PlayerScore = hud[4];
      gui->EnemyScore = hud[5];
      gui->PlayerName = hud[6];
      gui->EnemyName = hud[7];
    });
  }
  float x(size_t i) const { return hud[i]->transform().local_scale().x; }
};

// The first element of each phase, and when the phase ends with the default durations, in
// frames of 1/60 s. The timer adds up frame times as floats, so a phase may run one frame over.
struct PhaseCase {
  size_t first, count;
  int end_frame;
};
constexpr PhaseCase kPhases[] = {{0, 1, 30}, {1, 1, 90}, {2, 2, 120}, {4, 2, 150}, {6, 2, 180}};

TEST(SlideIn, PhasesRunInOrderAndEndOnTime) {
  SlideIn s;
  s.gui->startAnimationGUI();
  std::array<int, 8> began{};  // the first frame at which each element has grown
  int ended = 0;               // the frame at which the routine was seen finished
  for (int f = 1; f <= 200; ++f) {
    s.frames(1);
    for (size_t i = 0; i < s.hud.size(); ++i)
      if (!began[i] && s.x(i) > 0) began[i] = f;
    if (!ended && s.gui->running_routines("startAnim") == 0) ended = f;
    for (size_t i = 0; i < s.hud.size(); ++i) {
      engine::Vec3 l = s.hud[i]->transform().local_scale();
      ASSERT_TRUE(l.x == l.y && l.y == l.z) << "elements grow evenly";
    }
  }
  EXPECT_EQ(began[0], 1);
  for (size_t k = 0; k < 5; ++k) {
    const PhaseCase& p = kPhases[k];
    SCOPED_TRACE(k);
    // Both elements of a phase start together; the next phase starts the frame after this one
    // ends (its own first frame changes nothing).
    for (size_t i = p.first + 1; i < p.first + p.count; ++i) EXPECT_EQ(began[i], began[p.first]);
    int end = k + 1 < 5 ? began[kPhases[k + 1].first] - 1 : ended;
    EXPECT_GE(end, p.end_frame);
    EXPECT_LE(end, p.end_frame + 1);
  }
  for (size_t i = 0; i < s.hud.size(); ++i)
    EXPECT_TRUE(near(s.hud[i]->transform().local_scale(), {1, 1, 1}, 1e-5f)) << i;
}

TEST(SlideIn, EachPhaseBringsItsElementsToFullSizeByItsEnd) {
  SlideIn s;
  s.gui->startAnimationGUI();
  int frame = 0;
  for (const PhaseCase& p : kPhases) {
    SCOPED_TRACE(p.first);
    s.frames(p.end_frame + 1 - frame);
    frame = p.end_frame + 1;
    for (size_t i = p.first; i < p.first + p.count; ++i) EXPECT_NEAR(s.x(i), 1, 1e-4f);
  }
}

TEST(SlideIn, APhaseOfNoTimeChangesNothingAndTheNextStartsAtOnce) {
  SlideIn s(0);
  s.gui->startAnimationGUI();
  s.frames(29);
  EXPECT_FLOAT_EQ(s.x(2), 0);
  s.frames(3);  // phase 1 ends at 0.5 s; the avatars begin right away
  EXPECT_GT(s.x(2), 0);
  s.frames(120);
  EXPECT_TRUE(near(s.hud[1]->transform().local_scale(), {0, 0, 0}, 0))
      << "a phase of 0 s leaves its element alone";
  EXPECT_NEAR(s.x(7), 1, 1e-3f);
}

TEST(SlideIn, ElementsAlreadyAtFullSizeStayThere) {
  SlideIn s;
  for (auto* o : s.hud) o->transform().set_local_scale({1, 1, 1});
  s.gui->startAnimationGUI();
  for (int f = 0; f < 200; ++f) {
    s.frames(1);
    for (auto* o : s.hud) ASSERT_TRUE(near(o->transform().local_scale(), {1, 1, 1}, 1e-6f));
  }
}

TEST(SlideIn, PauseHoldsTheHudWhereItIs) {
  SlideIn s;
  s.gui->startAnimationGUI();
  s.frames(40);  // ten frames into the background's phase
  float held = s.x(1);
  ASSERT_GT(held, 0);
  ASSERT_LT(held, 0.9f);
  s.eng.time().set_time_scale(0);
  s.frames(120);
  EXPECT_FLOAT_EQ(s.x(1), held);
  EXPECT_FLOAT_EQ(s.x(2), 0);
  s.eng.time().set_time_scale(1);
  s.frames(150);
  EXPECT_NEAR(s.x(7), 1, 1e-3f);
}

}  // namespace
