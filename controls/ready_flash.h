// ReadyFlash: a move that comes off its cooldown says so. When its gauge fills up again, a
// bright ring flashes round the button and spreads out as it fades, so a player sees the move
// is back without watching the gauge. Reads the gauge only; the gauge's clock is the cooldown
// manager's.
#pragma once

#include "engine/component.h"
#include "engine/ui.h"

class ReadyFlash : public engine::ComponentOf<ReadyFlash> {
 public:
  engine::Ref<engine::UISlider> gauge;
  engine::Ref<engine::Object> ring;  // hidden between flashes
  float duration = 0.45f;            // seconds of game time
  float from = 0.95f, to = 1.4f;     // the ring's scale over the flash

  void start() override;
  void late_update() override;
  bool flashing() const { return t_ < duration; }

 private:
  bool full() const;
  bool seen_ = false;
  bool was_full_ = true;
  float t_ = 1e9f;
  float alpha_ = 1;
};
