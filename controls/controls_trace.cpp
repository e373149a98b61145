/*
 * Measures the listed controls on screen and sends their rectangles to the trace as JSON. Each
 * frame the screen size and safe area are compared with those of the last emit, and a difference
 * emits again.
 */
#include "controls/controls_trace.h"

#include <vector>

#include <charconv>
#include <cmath>

#include "engine/engine.h"
#include "engine/ui.h"

namespace {

// A tenth of a pixel is plenty to aim with, and keeps the line short.
void append_pixels(std::string& out, float v) {
  double r = std::round(double(v) * 10) / 10;
  if (r == 0) r = 0;  // no "-0"
  char buf[32];
  // The shortest form of a double takes at most 24 characters, so the buffer holds any value.
  auto end = std::to_chars(buf, buf + sizeof buf, r).ptr;
  out.append(buf, end);
}

}  // namespace

std::string ControlsTrace::items_json(engine::Vec2 screen) const {
  std::string out = "[";
  bool first = true;
  for (const Item& item : items) {
    engine::Object* o = item.object.get();
    if (!o || !o->transform().is_rect()) continue;
    // Measured with the panel, and anything between it and the control that springs or beats
    // (Play inside its own pop), at rest.
    std::vector<std::pair<engine::Object*, engine::Vec3>> kept;
    if (engine::Object* panel = item.popping.get())
      for (engine::Object* a = o == panel ? o : o->parent(); a; a = a->parent()) {
        const engine::Vec3 k = a->transform().local_scale();
        kept.push_back({a, k});
        // Only the size goes to 1; the sign stays, so a mirrored object is measured mirrored.
        a->transform().set_local_scale({k.x < 0 ? -1.0f : 1.0f, k.y < 0 ? -1.0f : 1.0f,
                                        k.z < 0 ? -1.0f : 1.0f});
        if (a == panel) break;
      }
    engine::Rect r = engine::screen_rect(*o);
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) it->first->transform().set_local_scale(it->second);
    // A flag, not the index, decides the comma, because skipped items must not leave a stray one.
    if (!first) out += ',';
    first = false;
    out += "{\"name\":";
    engine::append_json_string(out, item.name);
    out += ",\"x\":";
    append_pixels(out, r.x_min());
    out += ",\"y\":";
    // Screen y grows upwards, the trace's downwards: a top edge at 100 in a 720 high frame gives
    // 620.
    append_pixels(out, screen.y - r.y_max());
    out += ",\"w\":";
    append_pixels(out, r.width);
    out += ",\"h\":";
    append_pixels(out, r.height);
    out += '}';
  }
  out += ']';
  return out;
}

void ControlsTrace::emit() {
  // Remembered even with the trace off, or update would call this every frame after a resize.
  size_ = engine::engine().screen_size();
  safe_ = engine::engine().platform().safe_area();
  if (!engine::trace().enabled()) return;
  std::string json = items_json(size_);
  engine::trace().emit("controls", {{"items", engine::TraceValue::json(json)}});
}

void ControlsTrace::start() { emit(); }

void ControlsTrace::update() {
  engine::Vec2 now = engine::engine().screen_size();
  if (now.x != size_.x || now.y != size_.y || !(engine::engine().platform().safe_area() == safe_))
    emit();
}
