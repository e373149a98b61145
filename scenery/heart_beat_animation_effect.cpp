// Placeholder bodies; the real ones replace this file.
#include "scenery/heart_beat_animation_effect.h"

void HeartBeatAnimationEffect::start() {}
void HeartBeatAnimationEffect::update() {}
engine::Routine HeartBeatAnimationEffect::animatePulse(engine::Ref<engine::Object> _btn) { co_return; }
