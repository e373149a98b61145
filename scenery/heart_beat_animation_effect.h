// HeartBeatAnimationEffect: makes its object beat, a swell and a shrink of its scale, over and
// over.
#pragma once

#include "engine/component.h"

class HeartBeatAnimationEffect : public engine::ComponentOf<HeartBeatAnimationEffect> {
 public:
  float intensity = 1.2f;
  float animSpeed = 1.0f;

  void start() override;
  void update() override;

 private:
  engine::Routine animatePulse(engine::Ref<engine::Object> _btn);
  bool animationFlag = false;
  float startScaleX = 1, startScaleY = 1;
  float endScaleX = 1, endScaleY = 1;
};
