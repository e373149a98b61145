#include "player/change_material_hue.h"

#include "engine/engine.h"

namespace {
constexpr const char* kHueShift = "_HueShift";
constexpr const char* kTimeout = "ColChgTimeout";
constexpr const char* kSweep = "changeShader";
}  // namespace

void ChangeMaterialHue::awake() {
  mat->set_float(kHueShift, HsvHueValues[0].Hue);
  NextColor();
}

void ChangeMaterialHue::NextColor() {
  // Called from the end of the pending timeout as well: that one then ends as it returns.
  stop_routines(kTimeout);
  start_routine(kTimeout, ColChgTimeout());
}

engine::Routine ChangeMaterialHue::ColChgTimeout() {
  co_await engine::wait_seconds(changeTimeout);
  start_routine(kSweep, changeShader());
  NextColor();
}

// One sweep over the current pair, a whole degree a step. The last value written is the first
// one past the target.
engine::Routine ChangeMaterialHue::changeShader() {
  if (Direction) {
    float v = HsvHueValues[size_t(IndexFirst)].Hue;
    const float target = HsvHueValues[size_t(IndexSecond)].Hue;
    while (v >= target) {
      v -= 1;
      mat->set_float(kHueShift, v);
      co_await engine::wait_step(engine::time().delta_time() / changeDuration);
    }
  } else {
    float v = HsvHueValues[size_t(IndexSecond)].Hue;
    const float target = HsvHueValues[size_t(IndexFirst)].Hue;
    while (v <= target) {
      v += 1;
      mat->set_float(kHueShift, v);
      co_await engine::wait_step(engine::time().delta_time() / changeDuration);
    }
  }
  setIndex();
}

// Down the list pair by pair, then back up, and so on.
void ChangeMaterialHue::setIndex() {
  const int count = int(HsvHueValues.size());
  if (Direction) {
    ++IndexFirst;
    ++IndexSecond;
  } else {
    --IndexFirst;
    --IndexSecond;
  }
  if (IndexSecond == count) {
    Direction = false;
    IndexFirst = count - 2;
    IndexSecond = count - 1;
  } else if (IndexFirst < 0) {
    Direction = true;
    IndexFirst = 0;
    IndexSecond = 1;
  }
}
