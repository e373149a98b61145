// A move coming off its cooldown says so, on the real Game scene: a ring flashes round its
// button once, the frame after its gauge is full again, never while it refills, and a pause
// holds it.
#include "controls/ready_flash.h"
#include "player/game_fixture.h"

namespace {

using player_test::Game;

engine::Object* ring_of(engine::UISlider& gauge) {
  return gauge.object().get_component<ReadyFlash>()->ring.get();
}

TEST(ReadyFlash, AMoveComingOffItsCooldownFlashesOnceAndNotBefore) {
  Game g;
  g.bench_bot();
  g.kick_off();
  ButtonCooldownManager& m = g.gauges();
  struct Case {
    int mode;
    engine::UISlider* gauge;
  };
  const Case cases[] = {{1, m.shootSlider.get()},
                        {2, m.kickInAirSlider.get()},
                        {3, m.headKickSlider.get()},
                        {4, m.superComboSlider.get()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    engine::Object* ring = ring_of(*c.gauge);
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->active_self()) << "a full gauge at the start does not flash";
    m.startCooldownAnim(c.mode);
    int frames = 0;
    while (c.gauge->value() < c.gauge->max_value) {
      EXPECT_FALSE(ring->active_self()) << "flashing while still refilling, frame " << frames;
      g.frames(1);
      ASSERT_LT(++frames, 20 * 60);
    }
    // The gauge fills at the end of a frame; the next frame shows the ring, which then spreads
    // out and fades away.
    g.frames(1);
    EXPECT_TRUE(ring->active_self());
    auto* img = ring->get_component<engine::UIImage>();
    float first_scale = ring->transform().local_scale().x, first_alpha = img->color.a;
    g.frames(10);
    EXPECT_TRUE(ring->active_self());
    EXPECT_GT(ring->transform().local_scale().x, first_scale);
    EXPECT_LT(img->color.a, first_alpha);
    g.seconds(tuning::controls::kReadyFlashTime);
    EXPECT_FALSE(ring->active_self());
    g.seconds(1);
    EXPECT_FALSE(ring->active_self()) << "one flash for one refill";
  }
}

TEST(ReadyFlash, APauseHoldsTheFlash) {
  Game g;
  g.bench_bot();
  g.kick_off();
  ButtonCooldownManager& m = g.gauges();
  m.startCooldownAnim(3);
  engine::Object* ring = ring_of(*m.headKickSlider);
  while (!ring->active_self()) g.frames(1);
  g.frames(5);
  g.find<PauseManager>().PauseGame();
  g.frames(2);
  float held = ring->transform().local_scale().x;
  g.seconds(2);
  EXPECT_TRUE(ring->active_self());
  EXPECT_EQ(ring->transform().local_scale().x, held);
}

}  // namespace
