/*
 * Runs the recharge of the four strikes and shows it on their sliders. The gauges start full;
 * starting a cooldown launches a routine that refills one of them frame by frame, then reports to
 * the player controller.
 */
#include "controls/button_cooldown_manager.h"

#include "engine/engine.h"
#include "player/player_controller.h"

void ButtonCooldownManager::start() { init(); }

void ButtonCooldownManager::init() {
  // All four start full: every strike is ready at kick-off.
  headKickSlider->set_max_value(btnCooldowns.headKick);
  kickInAirSlider->set_max_value(btnCooldowns.kickInAir);
  shootSlider->set_max_value(btnCooldowns.shoot);
  superComboSlider->set_max_value(btnCooldowns.superCombo);
  // The value is read back from the maximum, so the maximum has to be set first.
  headKickSlider->set_value(headKickSlider->max_value);
  kickInAirSlider->set_value(kickInAirSlider->max_value);
  shootSlider->set_value(shootSlider->max_value);
  superComboSlider->set_value(superComboSlider->max_value);
}

void ButtonCooldownManager::startCooldownAnim(int mode) { start_routine(ShootCooldown(mode)); }

void ButtonCooldownManager::stunChainEffect(float /*time*/) {}

// The numbering must match the switch in ShootCooldown, or a move would empty one gauge and refill
// another.
engine::Ref<engine::UISlider> ButtonCooldownManager::gaugeOf(int mode) const {
  switch (mode) {
    case 1: return shootSlider;
    case 2: return kickInAirSlider;
    case 3: return headKickSlider;
    case 4: return superComboSlider;
    default: return {};
  }
}

void ButtonCooldownManager::showInUse(int mode) {
  if (engine::Ref<engine::UISlider> gauge = gaugeOf(mode)) gauge->set_value(0);
}

engine::Routine ButtonCooldownManager::ShootCooldown(int mode) {
  engine::Ref<engine::UISlider> gauge;
  float duration = 0;
  switch (mode) {
    case 1: gauge = shootSlider; duration = btnCooldowns.shoot; break;
    case 2: gauge = kickInAirSlider; duration = btnCooldowns.kickInAir; break;
    case 3: gauge = headKickSlider; duration = btnCooldowns.headKick; break;
    case 4: gauge = superComboSlider; duration = btnCooldowns.superCombo; break;
    default: co_return;
  }
  // Counted in whole ticks of game time, so a cooldown of 2 s ends after exactly 120 frames.
  const int64_t total = engine::Time::to_ticks(duration);
  int64_t timer = 0;
  while (timer < total) {
    gauge->set_value(float(engine::Time::to_seconds(timer)));
    co_await engine::wait_end_of_frame();
    timer += engine::time().delta_ticks();
  }
  // The loop ends without showing the full value: at 120 ticks of a 2 s cooldown it stops before
  // drawing. A zero duration skips the loop and fills the gauge at once.
  gauge->set_value(duration);
  PlayerC->setCooldown(mode);
}
