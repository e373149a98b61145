// Placeholder bodies; the real ones replace this file.
#include "player/animated_atlas.h"

void AnimatedAtlas::awake() {}
void AnimatedAtlas::update() {}
void AnimatedAtlas::HitEffectAnim() {}
