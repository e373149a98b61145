// The cooldown gauges on the real Game scene: full at the start, the refill in game time, a
// pause, a duration of 0, overlapping refills and modes that name no gauge.
#include "controls/gauge_veil.h"
#include "player/game_fixture.h"

namespace {

using player_test::Game;
namespace tc = tuning::controls;

TEST(Gauges, StartFullWithTheScenesDurations) {
  Game g;
  g.frames(1);
  ButtonCooldownManager& m = g.gauges();
  const std::pair<engine::UISlider*, float> gauges[] = {
      {m.headKickSlider.get(), tc::kCooldownHeadKick},
      {m.kickInAirSlider.get(), tc::kCooldownKickInAir},
      {m.shootSlider.get(), tc::kCooldownShoot},
      {m.superComboSlider.get(), tc::kCooldownSuperCombo}};
  for (auto [slider, duration] : gauges) {
    EXPECT_EQ(slider->max_value, duration);
    EXPECT_EQ(slider->value(), duration);
    EXPECT_EQ(slider->min_value, 0);
  }
  // Each gauge sits over its own button.
  const std::pair<engine::UISlider*, const char*> over[] = {{m.headKickSlider.get(), "HeadKick"},
                                                            {m.kickInAirSlider.get(), "AirShoot"},
                                                            {m.shootSlider.get(), "Shoot"},
                                                            {m.superComboSlider.get(), "Combo"}};
  for (auto [slider, button] : over) {
    SCOPED_TRACE(button);
    engine::Rect b = engine::screen_rect(g.object(button));
    engine::Rect s = engine::screen_rect(slider->object());
    EXPECT_NEAR(s.center().x, b.center().x, 0.5f);
    EXPECT_NEAR(s.center().y, b.center().y, 0.5f);
    EXPECT_NEAR(s.width, b.width, 0.15f * b.width);
  }
}

// A refill of 2 s from a strike at time T: 0 at T, rising with game time, standing still
// through a pause, and ready at the first frame end at which 2 s of game time have passed.
TEST(Gauges, RefillCountsGameTimeAndStandsStillInAPause) {
  Game g;
  g.bench_bot();
  g.kick_off();
  ButtonCooldownManager& m = g.gauges();
  PlayerController& p = g.player();
  m.btnCooldowns.shoot = 2;
  m.shootSlider->set_max_value(2);
  p.canShootCooldown = false;
  m.startCooldownAnim(1);
  EXPECT_EQ(m.shootSlider->value(), 0);
  g.frames(60);
  EXPECT_NEAR(m.shootSlider->value(), 1.0f, 1e-4);
  EXPECT_FALSE(p.canShootCooldown);
  // Half refilled: half the button is still veiled.
  auto* veil = m.shootSlider->object().get_component<engine::UIImage>();
  ASSERT_NE(veil, nullptr);
  EXPECT_TRUE(veil->enabled());
  EXPECT_NEAR(veil->fill_amount, 0.5f, 0.01f);

  g.find<PauseManager>().PauseGame();
  g.frames(2);  // the pause takes effect from the next frame
  float held = m.shootSlider->value();
  g.frames(120);
  EXPECT_EQ(m.shootSlider->value(), held);
  EXPECT_FALSE(p.canShootCooldown);
  g.find<PauseManager>().UnPauseGame();

  // The flag comes back when 2 s of game time have been counted, the paused frames not among
  // them.
  int frames = 0;
  while (!p.canShootCooldown && frames < 200) {
    g.frames(1);
    ++frames;
  }
  EXPECT_TRUE(p.canShootCooldown);
  EXPECT_EQ(m.shootSlider->value(), 2);
  EXPECT_EQ(frames, int(std::lround((2 - held) * 60)));
  g.frames(1);
  EXPECT_FALSE(veil->enabled()) << "a ready button shows uncovered";
}

TEST(Gauges, ZeroDurationOverlapsAndUnknownModes) {
  Game g;
  g.dismiss();
  ButtonCooldownManager& m = g.gauges();
  PlayerController& p = g.player();

  // No cooldown: the flag is back inside the call.
  m.btnCooldowns.headKick = 0;
  p.canHeadKickCooldown = false;
  m.startCooldownAnim(3);
  EXPECT_TRUE(p.canHeadKickCooldown);
  m.btnCooldowns.kickInAir = -1;
  p.canKickCooldown = false;
  m.startCooldownAnim(2);
  EXPECT_TRUE(p.canKickCooldown);
  // A gauge of no duration reads as full: nothing veils its button.
  m.headKickSlider->set_max_value(0);
  m.headKickSlider->set_value(0);
  EXPECT_EQ(GaugeVeil::covered(*m.headKickSlider), 0);

  // Two refills of the same gauge run side by side; each sets the flag when it ends.
  m.btnCooldowns.superCombo = 1;
  m.superComboSlider->set_max_value(1);
  p.comboCooldown = false;
  m.startCooldownAnim(4);
  g.frames(30);
  m.startCooldownAnim(4);
  EXPECT_EQ(m.superComboSlider->value(), 0) << "the later refill writes last";
  g.frames(30);
  EXPECT_TRUE(p.comboCooldown) << "the first refill has ended";
  p.comboCooldown = false;
  g.frames(29);
  EXPECT_FALSE(p.comboCooldown);
  g.frames(1);
  EXPECT_TRUE(p.comboCooldown) << "the second refill has ended";

  // Modes that name no gauge do nothing at all.
  p.canShootCooldown = p.canKickCooldown = p.canHeadKickCooldown = p.comboCooldown = false;
  m.startCooldownAnim(0);
  m.startCooldownAnim(5);
  g.frames(10);
  EXPECT_FALSE(p.canShootCooldown || p.canKickCooldown || p.canHeadKickCooldown ||
               p.comboCooldown);
  m.stunChainEffect(2.5f);
}

}  // namespace
