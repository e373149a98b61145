#include "player/animated_atlas.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/object.h"

void AnimatedAtlas::awake() {
  index = 0;
  startTime = float(engine::time().time());
}

void AnimatedAtlas::update() { HitEffectAnim(); }

void AnimatedAtlas::HitEffectAnim() {
  const int tiles = tileX * tileY;
  // The tile follows the game time since creation, so a pause holds it and a slow frame skips
  // tiles; past the last one the count wraps round to the start of the sheet.
  double e = (engine::time().time() - double(startTime)) * double(framesPerSecond);
  index = int(std::fmod(e, double(tiles)));
  size = {1.0f / float(tileX), 1.0f / float(tileY)};
  uIndex = index % tileX;
  vIndex = index / tileX;
  // Rows run from the top of the sheet down; texture v grows upward.
  offset = {float(uIndex) * size.x, 1.0f - size.y - float(vIndex) * size.y};
  engine::Material& m = HitEffectRenderer->material();
  m.texture_offset = offset;
  m.texture_scale = size;
  if (index == tiles - 1) scene().remove(object());
}
