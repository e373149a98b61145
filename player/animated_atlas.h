// AnimatedAtlas: plays a sprite sheet once on a flat effect object, then removes the object.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/render.h"

class AnimatedAtlas : public engine::ComponentOf<AnimatedAtlas> {
 public:
  int tileX = 1;
  int tileY = 1;
  float framesPerSecond = 16;
  engine::Ref<engine::Renderer> HitEffectRenderer;
  int index = 0;
  engine::Vec2 size;
  int uIndex = 0;
  int vIndex = 0;
  engine::Vec2 offset;
  float startTime = 0;

  void awake() override;
  void update() override;

 private:
  void HitEffectAnim();
};
