#include "scenery/heart_beat_animation_effect.h"

#include "engine/engine.h"
#include "engine/object.h"

void HeartBeatAnimationEffect::start() {
  animationFlag = true;
  engine::Vec3 l = transform().local_scale();
  startScaleX = l.x;
  startScaleY = l.y;
  endScaleX = startScaleX * intensity;
  endScaleY = startScaleY * intensity;
}

// One beat at a time: the flag is raised again only at the end of a beat.
void HeartBeatAnimationEffect::update() {
  if (!animationFlag) return;
  animationFlag = false;
  start_routine(animatePulse(engine::Ref<engine::Object>(object())));
}

namespace {
float smooth(float t) {
  float a = engine::clamp01(t);
  return 3 * a * a - 2 * a * a * a;
}
}  // namespace

// The blends are written target * s + source * (1 - s): the last pass of each phase (s exactly
// 1) lands exactly on its target, which the top and end tests rely on.
engine::Routine HeartBeatAnimationEffect::animatePulse(engine::Ref<engine::Object> _btn) {
  co_await engine::wait_seconds(0.3f);
  engine::Transform& t_ = _btn->transform();
  float t = 0;
  do {
    t += engine::time().delta_time() * 2.5f * animSpeed;
    float s = smooth(t);
    t_.set_local_scale({endScaleX * s + startScaleX * (1 - s),
                        endScaleY * s + startScaleY * (1 - s), t_.local_scale().z});
    co_await engine::next_frame();
  } while (t <= 1);
  float r = 0;
  if (t_.local_scale().x >= endScaleX) {
    do {
      r += engine::time().delta_time() * 2 * animSpeed;
      float s = smooth(r);
      t_.set_local_scale({startScaleX * s + endScaleX * (1 - s),
                          startScaleY * s + endScaleY * (1 - s), t_.local_scale().z});
      co_await engine::next_frame();
    } while (r <= 1);
  }
  if (t_.local_scale().x <= startScaleX) {
    co_await engine::wait_seconds(0.01f);
    animationFlag = true;
  }
}
