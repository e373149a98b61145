#include "menu/pad_focus.h"

#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "engine/object.h"

std::vector<engine::Object*> PadFocus::controls(engine::Object& root) const {
  std::vector<engine::Object*> out;
  root.scene().for_each_component<engine::UIButton>([&](engine::UIButton& b) {
    engine::Object& o = b.object();
    if (b.interactable && b.on_click && o.active_in_hierarchy() &&
        (&o == &root || o.is_descendant_of(root)))
      out.push_back(&o);
  });
  return out;
}

// The nearest control the way the highlight is pushed, within a cone about that way: along the
// direction counts once, across it twice, so that a step goes to the neighbour in line rather
// than to one far to the side; at the panel's edge it stays where it is.
void PadFocus::move(const std::vector<engine::Object*>& list, engine::Vec2 dir) {
  if (!focus_) return;
  const engine::Vec2 from = engine::screen_rect(*focus_).center();
  engine::Object* best = nullptr;
  float best_score = std::numeric_limits<float>::max();
  for (engine::Object* o : list) {
    if (o == focus_.get()) continue;
    engine::Vec2 d = engine::screen_rect(*o).center() - from;
    float along = d.x * dir.x + d.y * dir.y;
    if (along <= 1) continue;
    float across = std::fabs(d.x * dir.y - d.y * dir.x);
    if (across > along * 1.5f) continue;
    float score = along + 2 * across;
    if (score < best_score) {
      best_score = score;
      best = o;
    }
  }
  if (best) focus_ = best;
}

void PadFocus::update() {
  const engine::Input& in = engine::input();
  engine::Object* root = nullptr;
  const Scope* scope = nullptr;
  for (const Scope& s : scopes)
    if (s.root && s.root->active_in_hierarchy()) {
      root = s.root.get();
      scope = &s;
      break;
    }
  if (!in.pointer_events().empty()) shown_ = false;
  if (!root) {
    focus_ = nullptr;
    scope_ = nullptr;
    place_ring();
    return;
  }
  const std::vector<engine::Object*> list = controls(*root);
  auto listed = [&](engine::Object* o) {
    for (engine::Object* c : list)
      if (c == o) return true;
    return false;
  };
  // The panel's own first control, once it shows (Play shows a moment after the menu), while
  // the highlight has not been used yet.
  const bool first_back = !shown_ && scope->first && focus_.get() != scope->first.get() &&
                          listed(scope->first.get());
  if (scope_.get() != root || !listed(focus_.get()) || first_back) {
    scope_ = root;
    focus_ = scope->first && listed(scope->first.get()) ? scope->first.get()
             : list.empty()                               ? nullptr
                                                          : list.front();
  }

  using engine::PadButton;
  engine::Vec2 dir{0, 0};
  if (in.pad_pressed(PadButton::DpadLeft)) dir = {-1, 0};
  if (in.pad_pressed(PadButton::DpadRight)) dir = {1, 0};
  if (in.pad_pressed(PadButton::DpadUp)) dir = {0, 1};
  if (in.pad_pressed(PadButton::DpadDown)) dir = {0, -1};
  // The stick steps once each time it is pushed past the mark (y is down on the stick, up on
  // the screen).
  const float sx = in.pad_axis(engine::PadAxis::LeftX), sy = in.pad_axis(engine::PadAxis::LeftY);
  const int step_x = sx >= kStickStep ? 1 : (sx <= -kStickStep ? -1 : 0);
  const int step_y = sy >= kStickStep ? -1 : (sy <= -kStickStep ? 1 : 0);
  if (step_x != 0 && step_x != stick_x_) dir = {float(step_x), 0};
  if (step_y != 0 && step_y != stick_y_) dir = {0, float(step_y)};
  stick_x_ = step_x;
  stick_y_ = step_y;

  if (in.pad_used()) {
    // The first use only shows where the highlight is.
    const bool was_shown = shown_;
    shown_ = true;
    if (was_shown && (dir.x != 0 || dir.y != 0)) move(list, dir);
    if (in.pad_pressed(PadButton::A) && focus_)
      if (auto* b = focus_->get_component<engine::UIButton>(); b && b->on_click) b->on_click();
  }
  place_ring();
}

void PadFocus::place_ring() {
  if (!ring) return;
  // The press above may have changed panels: the ring follows the focus only while it is shown.
  const bool show = shown_ && focus_ && focus_->active_in_hierarchy();
  if (!show) {
    if (ring->active_self()) ring->set_active(false);
    return;
  }
  if (ring->parent() != focus_.get()) {
    ring->set_parent(focus_.get());
    engine::Transform& t = ring->transform();
    t.set_anchors({0, 0}, {1, 1});
    t.set_pivot({0.5f, 0.5f});
    t.set_size_delta({2 * ringMargin, 2 * ringMargin});
    t.set_anchored_position({0, 0});
    t.set_local_scale({1, 1, 1});
  }
  if (!ring->active_self()) ring->set_active(true);
}
