// ChangeMaterialHue: sweeps a material's "_HueShift" back and forth through a list of hues, one
// whole step a wait, starting a new sweep every changeTimeout seconds.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/render.h"

struct HSV {
  float Hue = 0;
  float Saturation = 0;
  float Lightness = 0;
};

class ChangeMaterialHue : public engine::ComponentOf<ChangeMaterialHue> {
 public:
  int IndexFirst = 0;
  int IndexSecond = 1;
  std::vector<HSV> HsvHueValues;
  engine::MaterialPtr mat;
  float changeTimeout = 1;
  float changeDuration = 1;
  bool Direction = true;

  void awake() override;

 private:
  void NextColor();
  engine::Routine ColChgTimeout();
  engine::Routine changeShader();
  void setIndex();
};
