#include "controls/buttons_controler.h"

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "player/player_controller.h"

void ButtonsControler::start() { init(); }

void ButtonsControler::init() {
  engine::Object& area = object();
  JumpObj = area.find_child("Jump");
  ComboObj = area.find_child("Combo");
  HeadKickObj = area.find_child("HeadKick");
  AirKickObj = area.find_child("AirShoot");
  ShootObj = area.find_child("Shoot");

  BallObjDrag = scene().find("BallDrag");
  // Anchored to its parent's lower-left corner, keeping its size, so that it can be placed by
  // screen position.
  engine::Transform& drag = BallObjDrag->transform();
  engine::Vec2 size = drag.rect_size();
  drag.set_anchors({0, 0}, {0, 0});
  drag.set_size_delta(size);

  engine::Vec3 home = ShootObj->transform().position();
  StartingPositionBall = {home.x, home.y};
  drag.set_position({StartingPositionBall.x, StartingPositionBall.y, 0});

  player = scene().find_with_tag("PlayerHead")->get_component<PlayerController>();
  BallObjDrag->set_active(false);
}

void ButtonsControler::on_pointer_down(engine::PointerEvent& e) {
  buttonDown = true;
  point = e.position;
}

void ButtonsControler::on_drag(engine::PointerEvent& e) { point = e.position; }

void ButtonsControler::on_pointer_up(engine::PointerEvent&) {
  buttonDown = false;
  BallObjDrag->transform().set_position({StartingPositionBall.x, StartingPositionBall.y, 0});
  player->JumpRealised();
  pressedBtn = ButtonsPressed::None;
}

void ButtonsControler::update() {
  if (!buttonDown) return;
  checkPointer(point);
  DoSpell(pressedBtn);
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
