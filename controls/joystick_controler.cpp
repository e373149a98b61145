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
  // Paused, the pause plane covers the area; a finger that still reaches it waits, held, and
  // acts once play resumes.
  if (!fingers_.press(e.pointer_id, e.shared_from_this())) return;
  asked_ = true;
  asked_at_ = e.press_position.x;
  let_go_due_ = false;
}

void JoystickControler::on_pointer_up(engine::PointerEvent& e) {
  if (!fingers_.lift(e.pointer_id)) return;
  if (fingers_.empty()) {
    let_go();
  } else if (fingers_.newest()->id != e.pointer_id) {
    // The finger before steers again, to where it is now.
    asked_ = true;
    asked_at_ = fingers_.newest()->data->position.x;
  }
}

void JoystickControler::stand_down() {
  if (steering_) plr->UnsetDirection();
  steering_ = walking_ = false;
  trip_.reset();
}

void JoystickControler::let_go() {
  fingers_.clear();
  let_go_due_ = false;
  stand_down();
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
  return place_at(fingers_.newest()->data->position.x);
}

float JoystickControler::place_at(float screen_x) const {
  float x = world_x_at(screen_x);
  return targetLimit > 0 ? std::clamp(x, -targetLimit, targetLimit) : x;
}

void JoystickControler::update() {
  // A pause lets go of the character; while play stands still nothing walks. A finger still
  // down steers again on resuming, as if just put down where it is.
  if (engine::time().time_scale() == 0) {
    fingers_.settle();
    if (steering_ || let_go_due_) stand_down();
    let_go_due_ = false;
    if (const auto* f = fingers_.newest()) {
      asked_ = true;
      asked_at_ = f->data->position.x;
    }
    stood_still_ = true;
    return;
  }
  if (stood_still_) {
    // Play resumes: a thumb resting on the area since before (put down on the card or on the
    // pause plane) counts as just put down.
    stood_still_ = false;
    engine::engine().events().take_loose_over(scene(), object());
  }
  std::optional<float> place = target();
  if (!place) return;
  if (look) look->hold();
  steering_ = true;
  const float x = plr->transform().position().x;
  if (asked_) {
    asked_ = false;
    float ask = place_at(asked_at_);
    if (std::abs(ask - x) > arriveDistance) trip_ = ask;
  }
  // A short trip runs to its end unless the finger has gone elsewhere.
  if (trip_ && std::abs(*place - *trip_) > restartDistance) trip_.reset();
  float d = (trip_ ? *trip_ : *place) - x;
  float go = walking_ || trip_ ? arriveDistance : restartDistance;
  if (d > go) {
    plr->SetDirectionRight();
    walking_ = true;
  } else if (d < -go) {
    plr->SetDirectionLeft();
    walking_ = true;
  } else {
    plr->UnsetDirection();
    walking_ = false;
    trip_.reset();
  }
  fingers_.settle();
  if (fingers_.empty()) let_go_due_ = true;
}

void JoystickControler::place_mark(const engine::Ref<engine::Object>& mark, float world_x) {
  if (!mark) return;
  engine::Transform& t = mark->transform();
  float y = t.layout().anchor_min.y;
  float s = share_of(world_x);
  t.set_anchors({s, y}, {s, y});
}

void JoystickControler::late_update() {
  if (let_go_due_) {
    let_go_due_ = false;
    if (fingers_.empty()) let_go();
  }
}

void JoystickControler::place_marks() {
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
