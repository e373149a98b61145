/*
 * Measures each listed control's rectangle on the screen and sends the whole list to the trace as
 * one JSON event. Start sends it first; update compares the frame's size with the one kept at the
 * last send and repeats it on a change.
 */
#include "controls/controls_trace.h"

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
    engine::Object* panel = item.popping.get();
    const engine::Vec3 scale = panel ? panel->transform().local_scale() : engine::Vec3{1, 1, 1};
    // The panel stands at full size only for the measurement and gets its own scale back right
    // after, so its pop-in goes on undisturbed.
    if (panel) panel->transform().set_local_scale({1, 1, 1});
    engine::Rect r = engine::screen_rect(*o);
    if (panel) panel->transform().set_local_scale(scale);
    if (!first) out += ',';
    first = false;
    out += "{\"name\":";
    engine::append_json_string(out, item.name);
    out += ",\"x\":";
    append_pixels(out, r.x_min());
    out += ",\"y\":";
    // Flips y: in a frame 720 high, a top edge at 700 from the bottom is written as 20.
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
  // Kept before the trace is asked, or update would call again every frame after a resize while
  // the trace is off.
  size_ = engine::engine().screen_size();
  if (!engine::trace().enabled()) return;
  std::string json = items_json(size_);
  engine::trace().emit("controls", {{"items", engine::TraceValue::json(json)}});
}

void ControlsTrace::start() { emit(); }

void ControlsTrace::update() {
  engine::Vec2 now = engine::engine().screen_size();
  if (now.x != size_.x || now.y != size_.y) emit();
}
