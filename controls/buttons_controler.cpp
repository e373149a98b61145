#include "controls/buttons_controler.h"

#include <algorithm>

#include "controls/pressed_look.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "player/player_controller.h"

StrikeReadiness StrikeReadiness::of(const PlayerController& p) {
  // The order must match the fields: shot, kick-up, header, combo.
  return {p.canShootCooldown, p.canKickCooldown, p.canHeadKickCooldown, p.comboTime};
}

// A strike counts as made when its flag flips during the call. The three cooldown flags fall from
// true to false, but comboTime rises, so its test is the other way round. Jump has no flag here
// and counts as made, so it is never refused.
bool StrikeReadiness::made(ButtonsPressed b, StrikeReadiness before, const PlayerController& p) {
  StrikeReadiness now = of(p);
  switch (b) {
    case ButtonsPressed::ShootBtn: return before.shoot && !now.shoot;
    case ButtonsPressed::AirKickBtn: return before.kick && !now.kick;
    case ButtonsPressed::HeadKickBtn: return before.header && !now.header;
    case ButtonsPressed::ComboBtn: return !before.combo && now.combo;
    default: return true;
  }
}

void ButtonsControler::start() { init(); }

void ButtonsControler::init() {
  engine::Object& area = object();
  JumpObj = area.find_child("Jump");
  ComboObj = area.find_child("Combo");
  HeadKickObj = area.find_child("HeadKick");
  AirKickObj = area.find_child("AirShoot");
  ShootObj = area.find_child("Shoot");

  // Its own drag ball (two players have a set each), else the scene's.
  BallObjDrag = area.find_child("BallDrag");
  if (!BallObjDrag) BallObjDrag = scene().find("BallDrag");
  // Anchored to its parent's lower-left corner, keeping its size, so that it can be placed by
  // screen position.
  engine::Transform& drag = BallObjDrag->transform();
  engine::Vec2 size = drag.rect_size();
  drag.set_anchors({0, 0}, {0, 0});
  drag.set_size_delta(size);

  engine::Vec3 home = ShootObj->transform().position();
  StartingPositionBall = {home.x, home.y};
  drag.set_position({StartingPositionBall.x, StartingPositionBall.y, 0});

  // The character it plays, when the scene has not named it (the right-hand player's own set).
  if (!player) player = scene().find_with_tag("PlayerHead")->get_component<PlayerController>();
  BallObjDrag->set_active(false);
}

void ButtonsControler::on_pointer_down(engine::PointerEvent& e) {
  // Paused, the pause plane covers the area; a finger that still reaches it waits, held, and
  // acts once play resumes.
  if (!fingers_.press(e.pointer_id, e.position)) return;
  buttonDown = true;
  point = e.position;
  fresh_ = true;
  release_due_ = false;
}

void ButtonsControler::on_drag(engine::PointerEvent& e) {
  if (auto* f = fingers_.find(e.pointer_id); f && !f->lifted) f->data = e.position;
  if (auto* f = fingers_.newest()) point = f->data;
}

void ButtonsControler::on_pointer_up(engine::PointerEvent& e) {
  if (!fingers_.lift(e.pointer_id)) return;
  if (fingers_.empty())
    release();
  else
    point = fingers_.newest()->data;  // the finger before decides again (or the tap, once)
}

void ButtonsControler::let_go() {
  buttonDown = false;
  BallObjDrag->transform().set_position({StartingPositionBall.x, StartingPositionBall.y, 0});
  player->JumpRealised();
  pressedBtn = ButtonsPressed::None;
}

void ButtonsControler::release() {
  fingers_.clear();
  release_due_ = false;
  let_go();
}

void ButtonsControler::update() {
  // A pause lets go of what the fingers hold; those still down act again on resuming.
  if (engine::time().time_scale() == 0) {
    fingers_.settle();
    if (buttonDown || release_due_) let_go();
    release_due_ = false;
    stood_still_ = true;
    return;
  }
  if (stood_still_) {
    // Play resumes: a thumb resting on the area since before (put down on the card or on the
    // pause plane) counts as just put down.
    stood_still_ = false;
    engine::engine().events().take_loose_over(scene(), object());
  }
  if (fingers_.empty()) return;
  if (!buttonDown) {  // held through a pause (or the card): as if just put down
    buttonDown = true;
    fresh_ = true;
  }
  point = fingers_.newest()->data;
  ButtonsPressed before = pressedBtn;
  checkPointer(point);
  bool pressed_now = fresh_ || pressedBtn != before;
  fresh_ = false;
  StrikeReadiness ready = StrikeReadiness::of(*player);
  DoSpell(pressedBtn);
  fingers_.settle();
  if (fingers_.empty())
    release_due_ = true;
  else
    point = fingers_.newest()->data;
  PressedLook* look = look_of(pressedBtn);
  if (!look) return;
  look->hold();
  if (pressed_now && !StrikeReadiness::made(pressedBtn, ready, *player)) look->refuse();
}

void ButtonsControler::late_update() {
  if (!release_due_) return;
  release_due_ = false;
  if (fingers_.empty()) release();
}

PressedLook* ButtonsControler::look_of(ButtonsPressed b) const {
  const engine::Ref<engine::Object>* o = nullptr;
  switch (b) {
    case ButtonsPressed::JumpBtn: o = &JumpObj; break;
    case ButtonsPressed::ComboBtn: o = &ComboObj; break;
    case ButtonsPressed::HeadKickBtn: o = &HeadKickObj; break;
    case ButtonsPressed::AirKickBtn: o = &AirKickObj; break;
    case ButtonsPressed::ShootBtn: o = &ShootObj; break;
    case ButtonsPressed::None: return nullptr;
  }
  // On the button's picture, a child: the button's own rectangle, which the hit test reads,
  // neither sinks nor shakes.
  return *o ? (*o)->get_component_in_children<PressedLook>(true) : nullptr;
}

void ButtonsControler::checkPointer(engine::Vec2 eventData) {
  // Fixed order: where buttons overlap, the earlier one wins.
  const std::pair<const engine::Ref<engine::Object>*, ButtonsPressed> order[] = {
      {&JumpObj, ButtonsPressed::JumpBtn},         {&ComboObj, ButtonsPressed::ComboBtn},
      {&HeadKickObj, ButtonsPressed::HeadKickBtn}, {&AirKickObj, ButtonsPressed::AirKickBtn},
      {&ShootObj, ButtonsPressed::ShootBtn},
  };
  for (const auto& [ref, value] : order) {
    const engine::Object& rect = **ref;
    // The screen point is converted for each button in turn, since the rectangle is in that
    // button's own coordinates.
    if (rect.transform().rect().contains(calculatePointInRenctangle(rect, eventData))) {
      pressedBtn = value;
      return;
    }
  }
  pressedBtn = ButtonsPressed::None;
}

engine::Vec2 ButtonsControler::calculatePointInRenctangle(const engine::Object& rect,
                                                          engine::Vec2 pointScreen) {
  return engine::screen_to_rect_local(rect, pointScreen);
}

// Each case but the jump itself ends the jump press first, so sliding from Jump to Shoot lets go
// of the jump and shoots in the same frame. A finger resting between the buttons lets go of it
// too.
void ButtonsControler::DoSpell(ButtonsPressed pressed) {
  switch (pressed) {
    case ButtonsPressed::JumpBtn:
      player->JumpPressed();
      break;
    case ButtonsPressed::ComboBtn:
      player->JumpRealised();
      player->DoCombo();
      break;
    case ButtonsPressed::HeadKickBtn:
      player->JumpRealised();
      player->HeadKick();
      break;
    case ButtonsPressed::AirKickBtn:
      player->JumpRealised();
      player->kickInAir();
      break;
    case ButtonsPressed::ShootBtn:
      player->JumpRealised();
      player->shoot();
      break;
    case ButtonsPressed::None:
      player->JumpRealised();
      break;
  }
}
