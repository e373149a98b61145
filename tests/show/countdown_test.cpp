// The kick-off countdown: the Game scene's countdown template counts 3-2-1, each number growing
// from (2, 2.65) to (3, 4), and removes itself after the start delay; a pause holds it.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render.h"
#include "match/counter_controller.h"
#include "match/game_controller.h"
#include "scenes/game_refs.h"
#include "show/show_fixture.h"

namespace {

struct Countdown : ShowFixture {
  GameRefs refs;
  engine::Ref<engine::Object> copy;
  CounterController* cc = nullptr;
  engine::Renderer* renderer = nullptr;

  Countdown() {
    load([this](engine::Scene& s) { build_show(s, refs); });
  }
  // Made as the kick-off makes it.
  void make_copy() {
    engine::Object& o = eng.scene().instantiate(*refs.countdown_template, {0, 1.8f, -1},
                                                engine::Quat::euler(0, 180, 0));
    o.set_name("Starting-Time-Counter");
    copy = o;
    cc = o.get_component<CounterController>();
    renderer = o.get_component_in_children<engine::Renderer>();
  }
  engine::TexturePtr shown() const { return renderer->drawn_material()->main_texture; }
  engine::Vec3 scale() const { return copy->transform().local_scale(); }
};

TEST(Countdown, ShowsEachNumberForASecondGrowingSmoothlyThenRemovesItself) {
  ASSERT_FLOAT_EQ(GameController::startDelay, 3);
  Countdown c;
  ASSERT_NE(c.refs.countdown_template, nullptr);
  c.make_copy();
  ASSERT_NE(c.cc, nullptr);
  ASSERT_EQ(c.cc->number.size(), 3u);
  EXPECT_EQ(c.shown(), c.cc->number[0]);
  EXPECT_TRUE(near(c.scale(), {2, 2.65f, 0.001f}, 0));

  const engine::Vec3 start{2, 2.65f, 0.001f}, target{3, 4, 0.001f};
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    float lo_x = 10, hi_x = 0, lo_y = 10, hi_y = 0;
    for (int f = 0; f < 60; ++f) {
      c.frames(1);
      ASSERT_TRUE(c.copy) << "frame " << f;
      ASSERT_EQ(c.shown(), c.cc->number[size_t(n)]) << "frame " << f;
      ASSERT_FLOAT_EQ(c.scale().z, 0.001f);
      // Each number starts small, in the frame it changes too (the growth of the one before
      // must not take a last step after it and show it full size for a frame).
      if (f == 0) { EXPECT_NEAR(c.scale().x, start.x, 0.05f) << "a new number flashes full size"; }
      lo_x = std::min(lo_x, c.scale().x);
      hi_x = std::max(hi_x, c.scale().x);
      lo_y = std::min(lo_y, c.scale().y);
      hi_y = std::max(hi_y, c.scale().y);
    }
    EXPECT_NEAR(lo_x, start.x, 0.01f);
    EXPECT_NEAR(lo_y, start.y, 0.015f);
    EXPECT_NEAR(hi_x, target.x, 1e-3f);
    EXPECT_NEAR(hi_y, target.y, 1e-3f);
  }
  // Removed in the frame that ends the third second, 3 s after its first frame.
  EXPECT_TRUE(c.copy);
  c.frames(1);
  EXPECT_FALSE(c.copy);
  EXPECT_EQ(c.eng.scene().find("Starting-Time-Counter"), nullptr);
}

TEST(Countdown, GrowthEasesInAndOut) {
  Countdown c;
  c.make_copy();
  float prev = c.scale().x, first_step = 0, mid_step = 0, last_step = 0;
  for (int f = 1; f <= 60; ++f) {
    c.frames(1);
    float step = c.scale().x - prev;
    prev = c.scale().x;
    if (f == 2) first_step = step;
    if (f == 30) mid_step = step;
    if (f == 59) last_step = step;
  }
  EXPECT_GT(mid_step, 5 * first_step);
  EXPECT_GT(mid_step, 5 * last_step);
}

TEST(Countdown, PauseHoldsTheNumberAndItsScale) {
  Countdown c;
  c.make_copy();
  c.frames(70);  // 10 frames into the second number
  engine::Vec3 held = c.scale();
  c.eng.time().set_time_scale(0);
  c.frames(120);
  EXPECT_TRUE(near(c.scale(), held, 0));
  EXPECT_EQ(c.shown(), c.cc->number[1]);
  c.eng.time().set_time_scale(1);
  c.frames(110);  // the rest of the countdown: 180 - 70 frames
  EXPECT_TRUE(c.copy);
  c.frames(1);
  EXPECT_FALSE(c.copy);
}

}  // namespace
