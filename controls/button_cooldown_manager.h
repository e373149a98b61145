// ButtonCooldownManager: the four cooldown gauges over the head kick, air kick, shot and super
// combo buttons, and the clock of those cooldowns: a used strike's gauge empties and refills
// over its duration, then the strike is ready again.
#pragma once

#include "engine/component.h"
#include "engine/ui.h"

class PlayerController;

struct ButtonCooldowns {
  float headKick = 0;
  float kickInAir = 0;
  float shoot = 0;
  float superCombo = 0;
};

class ButtonCooldownManager : public engine::ComponentOf<ButtonCooldownManager> {
 public:
  ButtonCooldowns btnCooldowns;
  engine::Ref<engine::UISlider> headKickSlider, kickInAirSlider, shootSlider, superComboSlider;
  engine::Ref<PlayerController> PlayerC;

  void start() override;  // init
  void startCooldownAnim(int mode);
  // The gauge of `mode` empty from now until its refill starts: the move is in use (the super
  // combo's own 1.1 s, before its cooldown begins), not ready.
  void showInUse(int mode);
  void stunChainEffect(float time);

 private:
  void init();
  engine::Routine ShootCooldown(int mode);
  engine::Ref<engine::UISlider> gaugeOf(int mode) const;
};
