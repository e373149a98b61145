/*
 * Steers the character toward a place on the pitch and moves the marks along the strip. Pointer
 * events only add and remove fingers; update turns the last finger's screen x into a world x and
 * sets the direction from the distance left to go. Late update then places the marks from the
 * positions of that frame. Lifting the last finger and a pause both end in let_go, the one place
 * that drops all steering state.
 */
#include "controls/joystick_controler.h"

#include <algorithm>
#include <cmath>

#include "controls/pressed_look.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "player/player_controller.h"

void JoystickControler::start() {
  if (fingerMark) fingerMark->set_active(false);
}

void JoystickControler::on_pointer_down(engine::PointerEvent& e) {
  // Paused, the pause plane covers the area: a finger that still reaches it counts for nothing.
  if (engine::time().time_scale() == 0) return;
  for (const Finger& f : fingers_)
    if (f.id == e.pointer_id) return;
  // The event itself is kept, not its position: target reads the position from it anew each frame,
  // as no drag handler stores one here.
  fingers_.push_back({e.pointer_id, e.shared_from_this()});
}

void JoystickControler::on_pointer_up(engine::PointerEvent& e) {
  auto it = std::find_if(fingers_.begin(), fingers_.end(),
                         [&](const Finger& f) { return f.id == e.pointer_id; });
  if (it == fingers_.end()) return;  // one the pause let go of
  fingers_.erase(it);
  if (fingers_.empty()) let_go();
}

void JoystickControler::let_go() {
  fingers_.clear();
  // Clears the direction only if this area was steering. Update comes here on every paused frame,
  // and a direction set by something else must not be cancelled by an untouched area.
  if (steering_) plr->UnsetDirection();
  steering_ = walking_ = false;
}

float JoystickControler::world_x_at(float screen_x) const {
  engine::Rect r = engine::screen_rect(object());
  float t = r.width > 0 ? (screen_x - r.x_min()) / r.width : 0.5f;
  t = std::clamp(t, 0.0f, 1.0f);
  // With the default pitch, a finger a quarter of the way along gives -9.5 + 0.25 * 19 = -4.75.
  return pitchLeft + t * (pitchRight - pitchLeft);
}

float JoystickControler::share_of(float world_x) const {
  float span = pitchRight - pitchLeft;
  return span != 0 ? std::clamp((world_x - pitchLeft) / span, 0.0f, 1.0f) : 0.5f;
}

float JoystickControler::screen_x_of(float world_x) const {
  engine::Rect r = engine::screen_rect(object());
  return r.x_min() + share_of(world_x) * r.width;
}

std::optional<float> JoystickControler::target() const {
  if (fingers_.empty()) return std::nullopt;
  return world_x_at(fingers_.back().ev->position.x);
}

void JoystickControler::update() {
  // A pause lets go of the area; while play stands still nothing walks.
  if (engine::time().time_scale() == 0) {
    let_go();
    return;
  }
  std::optional<float> place = target();
  if (!place) return;
  // Needed every frame, since the look forgets the hold each time it is drawn.
  if (look) look->hold();
  steering_ = true;
  float d = *place - plr->transform().position().x;
  // Two thresholds keep the character from twitching. With the defaults, one standing 0.3 from its
  // place stays put; at 0.5 it sets off and walks until the gap is 0.15 or less.
  float go = walking_ ? arriveDistance : restartDistance;
  if (d > go) {
    plr->SetDirectionRight();
    walking_ = true;
  } else if (d < -go) {
    plr->SetDirectionLeft();
    walking_ = true;
  } else {
    plr->UnsetDirection();
    walking_ = false;
  }
}

void JoystickControler::place_mark(const engine::Ref<engine::Object>& mark, float world_x) {
  if (!mark) return;
  engine::Transform& t = mark->transform();
  float y = t.layout().anchor_min.y;
  float s = share_of(world_x);
  t.set_anchors({s, y}, {s, y});
}

void JoystickControler::late_update() {
  place_mark(playerMark, plr->transform().position().x);
  if (playerMark && plr->myHead) {
    // The mark wears the character's face of the moment.
    auto* img = playerMark->get_component<engine::UIImage>();
    const engine::Material* face = plr->myHead->drawn_material();
    if (img && face) img->sprite = face->main_texture;
  }
  if (ball) place_mark(ballMark, ball->transform().position().x);
  std::optional<float> place = target();
  if (fingerMark) {
    fingerMark->set_active(place.has_value());
    if (place) place_mark(fingerMark, *place);
  }
}
