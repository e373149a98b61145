/*
 * Places canvas roots over the frame, keeps slider and button state, and routes pointers to UI
 * objects. Drawing and hit testing walk the same object trees, sorted by canvas, in opposite
 * directions, so the graphic drawn last is the first one hit. A hit climbs to the nearest ancestor
 * with an enabled pointer handler, and the event system then binds the pointer id to that object
 * until the up. An id sits in the held map or the loose map, not both, so an entry leaves the
 * loose map before its press.
 */
#include "engine/ui.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace engine {

void Canvas::refresh(Vec2 frame, SafeArea safe) {
  // An empty frame leaves the last placement and scale as they were.
  if (frame.x <= 0 || frame.y <= 0) return;
  // The same inputs as last time, compared bit for bit, and the root as that left it: nothing
  // to do.
  const Placed now{object().id(),
                   transform().version(),
                   float_bits(frame.x),
                   float_bits(frame.y),
                   float_bits(reference_resolution.x),
                   float_bits(reference_resolution.y),
                   float_bits(safe.left),
                   float_bits(safe.top),
                   float_bits(safe.right),
                   float_bits(safe.bottom),
                   float_bits(match_width_or_height),
                   uint32_t(within_safe_area) | uint32_t(expand) << 1};
  if (now == placed_) return;
  // The rectangle covered, in frame pixels.
  Vec2 origin{0, 0}, screen = frame;
  if (within_safe_area) {
    // Frame pixels count y upward from the bottom edge, so the lower inset is the origin's y.
    origin = {safe.left, safe.bottom};
    screen = {frame.x - safe.left - safe.right, frame.y - safe.top - safe.bottom};
    // Insets that leave no area fall back to the whole frame, because a zero or negative size
    // would break the logarithms and the division by the scale below.
    if (screen.x <= 0 || screen.y <= 0) {
      origin = {0, 0};
      screen = frame;
    }
  }
  if (expand) {
    scale_ = std::min(screen.x / reference_resolution.x, screen.y / reference_resolution.y);
  } else {
    float lw = std::log2(screen.x / reference_resolution.x);
    float lh = std::log2(screen.y / reference_resolution.y);
    // Blending the logarithms gives a geometric mean: with the screen twice the reference width
    // and exactly its height, a match of 0.5 gives 2^0.5, about 1.41, where a plain average would
    // give 1.5.
    scale_ = std::exp2(lw + (lh - lw) * clamp01(match_width_or_height));
  }
  Transform& t = transform();
  t.make_rect();
  Vec3 pos{origin.x + screen.x / 2, origin.y + screen.y / 2, 0};
  Vec3 scl{scale_, scale_, 1};
  // The root's size is in canvas units, so size times scale covers the screen again: 2400 pixels
  // at scale 1.25 are 1920 units.
  Vec2 size{screen.x / scale_, screen.y / scale_};
  if (t.local_position() != pos) t.set_local_position(pos);
  if (t.local_scale() != scl) t.set_local_scale(scl);
  if (t.layout().size_delta != size) t.set_size_delta(size);
  if (t.layout().pivot != Vec2{0.5f, 0.5f}) t.set_pivot({0.5f, 0.5f});
  placed_ = now;
  // The version in `now` was read before the setters ran. Storing the one they left lets the next
  // identical call return early, while a later change to the root by other code makes it differ
  // and be placed again.
  placed_.version = t.version();
}

void UISlider::set_value(float v) {
  // std::clamp needs its bounds in order, so a reversed range is sorted first: with min 10 and max
  // 0, a value of 12 becomes 10.
  float lo = std::min(min_value, max_value);
  float hi = std::max(min_value, max_value);
  value_ = std::clamp(v, lo, hi);
}

void UISlider::set_max_value(float v) {
  max_value = v;
  // Clamps the current value to the new range. Lowering the maximum from 100 to 60 turns 80 into
  // 60, and raising it again does not bring 80 back.
  set_value(value_);
}

float UISlider::normalized_value() const {
  float span = max_value - min_value;
  // An empty range would divide by zero. A reversed one works, as both signs cancel: min 10, max
  // 0, value 4 gives -6 / -10 = 0.6.
  if (span == 0) return 0;
  return clamp01((value_ - min_value) / span);
}

void UIButton::on_pointer_down(PointerEvent&) {
  if (!interactable) return;
  ++pressed_;
}

void UIButton::on_pointer_up(PointerEvent& e) {
  // Counted down before the interactable test, so a button made non-interactable during a press is
  // still released. The guard covers ups whose down was not counted or was cleared by
  // on_disable().
  if (pressed_ > 0) --pressed_;
  if (interactable && e.released_over_target && on_click) on_click();
}

Vec2 screen_to_rect_local(const Object& ui_object, Vec2 screen_point) {
  return ui_object.transform().inverse_transform_point({screen_point.x, screen_point.y, 0}).xy();
}

bool rect_contains_screen_point(const Object& ui_object, Vec2 screen_point) {
  // A rectangle scaled to nothing covers nothing (taking a point back through a zero scale
  // would land every point on the pivot).
  Vec3 s = ui_object.transform().lossy_scale();
  if (s.x == 0 || s.y == 0) return false;
  return ui_object.transform().rect().contains(screen_to_rect_local(ui_object, screen_point));
}

Rect screen_rect(const Object& ui_object) {
  const Transform& t = ui_object.transform();
  Rect r = t.rect();
  // All four corners are needed because under rotation any of them can be the extreme one: a 2 by
  // 2 square turned 45 degrees needs a box about 2.83 wide.
  Vec3 corners[4] = {t.transform_point({r.x_min(), r.y_min(), 0}),
                     t.transform_point({r.x_max(), r.y_min(), 0}),
                     t.transform_point({r.x_min(), r.y_max(), 0}),
                     t.transform_point({r.x_max(), r.y_max(), 0})};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (auto& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

static void collect_graphics(const Object& o, std::vector<Graphic*>& out) {
  // Returning here drops the whole subtree, not just this object.
  if (!o.active_in_hierarchy() || o.pending_removal()) return;
  for (auto& c : o.components())
    if (c->is_graphic() && c->enabled()) out.push_back(static_cast<Graphic*>(c.get()));
  for (Object* ch : o.children()) collect_graphics(*ch, out);
}

static std::vector<Graphic*> graphics_in_order(const Scene& scene, bool drawn_only) {
  std::vector<Canvas*> canvases;
  scene.for_each_component<Canvas>([&](Canvas& c) {
    // Only canvases on root objects start a walk; graphics under a nested canvas are collected
    // with the root's tree.
    if (!c.object().parent() && c.active_and_enabled() && !(drawn_only && c.hidden))
      canvases.push_back(&c);
  });
  // The stable sort keeps canvases of equal sort_order in the scene's visiting order.
  // topmost_hit() sorts the same way, and the two must agree for touches to match the picture.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sort_order < b->sort_order; });
  std::vector<Graphic*> out;
  for (Canvas* c : canvases) collect_graphics(c->object(), out);
  return out;
}

std::vector<Graphic*> ui_draw_order(const Scene& scene) { return graphics_in_order(scene, false); }

std::vector<Graphic*> ui_drawn_order(const Scene& scene) { return graphics_in_order(scene, true); }

// The last graphic in draw order under o (o included) that takes rays and covers p: the draw
// order walked backwards (children last to first, each before its parent's own components).
static Object* last_hit_under(const Object& o, Vec2 p) {
  if (!o.active_in_hierarchy() || o.pending_removal()) return nullptr;
  const auto& children = o.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (Object* hit = last_hit_under(**it, p)) return hit;
  const auto& comps = o.components();
  for (auto it = comps.rbegin(); it != comps.rend(); ++it) {
    const Component& c = **it;
    if (c.is_graphic() && c.enabled() && static_cast<const Graphic&>(c).raycast_target &&
        rect_contains_screen_point(o, p))
      return const_cast<Object*>(&o);
  }
  return nullptr;
}

// Hidden canvases are included, so their controls can still be hit.
static Object* topmost_hit(const Scene& scene, Vec2 p) {
  std::vector<Canvas*> canvases;
  scene.for_each_component<Canvas>([&](Canvas& c) {
    if (!c.object().parent() && c.active_and_enabled()) canvases.push_back(&c);
  });
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sort_order < b->sort_order; });
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
    if (Object* hit = last_hit_under((*it)->object(), p)) return hit;
  return nullptr;
}

static bool takes_pointer(const Object& o) {
  for (auto& c : o.components())
    if ((c->callback_mask() & kCbPointer) && c->active_and_enabled()) return true;
  return false;
}

// Only the topmost hit is considered: if neither it nor an ancestor takes pointers the result is
// null, even with a button underneath.
Object* pointer_target(const Scene& scene, Vec2 screen_point) {
  Object* target = topmost_hit(scene, screen_point);
  while (target && !takes_pointer(*target)) target = target->parent();
  return target;
}

std::vector<PressTarget> press_targets(const Scene& scene) {
  std::vector<PressTarget> out;
  for (Graphic* g : ui_draw_order(scene)) {
    if (!g->raycast_target) continue;
    Object* handler = &g->object();
    while (handler && !takes_pointer(*handler)) handler = handler->parent();
    if (handler) out.push_back({&g->object(), handler});
  }
  return out;
}

template <class F>
static void each_pointer_handler(Object& o, uint32_t bit, F&& call) {
  // Copy first: a handler may add components.
  std::vector<Component*> list;
  for (auto& c : o.components())
    if ((c->callback_mask() & bit) && c->active_and_enabled()) list.push_back(c.get());
  for (Component* c : list) call(c);
}

Object* EventSystem::holder(int64_t pointer_id) const {
  auto it = held_.find(pointer_id);
  return it == held_.end() ? nullptr : it->second.target.get();
}

static bool takes_sliding(const Object& o) {
  for (auto& c : o.components())
    if (c->takes_sliding_pointers() && c->active_and_enabled()) return true;
  return false;
}

void EventSystem::press(Object& target, int64_t id, Vec2 position) {
  auto ev = std::make_shared<PointerEvent>();
  ev->pointer_id = id;
  ev->position = position;
  ev->press_position = position;
  // Recorded before the handlers run, so holder() already names the target inside on_pointer_down.
  // The local `ev` keeps the event alive even if a handler calls reset().
  held_.emplace(id, Held{Ref<Object>(target), ev});
  each_pointer_handler(target, kCbPointerDown, [&](Component* c) { c->on_pointer_down(*ev); });
}

void EventSystem::take_loose_over(Scene& scene, Object& control) {
  if (loose_.empty()) return;
  Rect box = screen_rect(control);
  std::vector<std::pair<uint64_t, int64_t>> over;
  // Candidates are gathered first because press() runs handlers and the loop below erases from
  // loose_. The box is a cheap first test before the full hit search.
  for (const auto& [id, l] : loose_)
    if (box.contains(l.position) && pointer_target(scene, l.position) == &control)
      over.push_back({l.order, id});
  // The map has no useful order; pairs compare by their first member, the order of going down.
  std::sort(over.begin(), over.end());
  for (const auto& [order, id] : over) {
    Vec2 at = loose_[id].position;
    loose_.erase(id);
    press(control, id, at);
  }
}

void EventSystem::dispatch(Scene& scene, const std::vector<PointerInput>& events) {
  for (const PointerInput& in : events) {
    auto held = held_.find(in.id);
    switch (in.phase) {
      case PointerPhase::Down: {
        if (held != held_.end()) continue;  // already down: ignore the repeat
        Object* target = pointer_target(scene, in.position);
        if (!target) {
          // A repeated down on nothing keeps the pointer's first position and place in the order.
          if (loose_.find(in.id) == loose_.end()) loose_[in.id] = {in.position, loose_order_++};
          continue;
        }
        loose_.erase(in.id);
        press(*target, in.id, in.position);
        break;
      }
      case PointerPhase::Move: {
        if (held == held_.end()) {
          auto loose = loose_.find(in.id);
          if (loose == loose_.end()) continue;
          loose->second.position = in.position;
          // Slid onto a control that takes it: down there.
          Object* target = pointer_target(scene, in.position);
          // Other controls, such as a plain button, are not pressed by sliding onto them.
          if (target && takes_sliding(*target)) {
            loose_.erase(loose);
            press(*target, in.id, in.position);
          }
          continue;
        }
        PointerEventPtr ev = held->second.event;
        // The delta is measured from the previous event, not from the press: x going 100, 110, 125
        // gives 10, then 15.
        ev->delta = in.position - ev->position;
        ev->position = in.position;
        // A target that is gone or inactive gets no drag, but the pointer stays held and its
        // position current.
        if (Object* t = held->second.target.get(); t && t->active_in_hierarchy())
          each_pointer_handler(*t, kCbDrag, [&](Component* c) { c->on_drag(*ev); });
        break;
      }
      case PointerPhase::Up: {
        if (held == held_.end()) {
          loose_.erase(in.id);
          continue;
        }
        PointerEventPtr ev = held->second.event;
        Ref<Object> target = held->second.target;
        // Event and target are copied out and the entry erased before any handler runs, so the
        // pointer is free even when the target has gone and the up is not delivered.
        held_.erase(held);
        ev->delta = in.position - ev->position;
        ev->position = in.position;
        ev->held = false;
        Object* t = target.get();
        if (!t || !t->active_in_hierarchy()) continue;
        Object* hit = topmost_hit(scene, in.position);
        // A hit on a child, such as an image inside the button, counts as over the target; a
        // graphic from elsewhere lying on top does not.
        ev->released_over_target = hit && (hit == t || hit->is_descendant_of(*t));
        each_pointer_handler(*t, kCbPointerUp, [&](Component* c) { c->on_pointer_up(*ev); });
        break;
      }
    }
  }
}

}  // namespace engine
