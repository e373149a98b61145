// TextureScroller: scrolls its material's main texture sideways without end.
#pragma once

#include "engine/component.h"

class TextureScroller : public engine::ComponentOf<TextureScroller> {
 public:
  float coef = 1;

  void late_update() override;

 private:
  float offset = 0;
  float damper = 0.04f;
};
