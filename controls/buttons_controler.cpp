// Placeholder bodies; the real ones replace this file.
#include "controls/buttons_controler.h"

void ButtonsControler::start() {}
void ButtonsControler::update() {}
void ButtonsControler::on_pointer_down(engine::PointerEvent& e) {}
void ButtonsControler::on_pointer_up(engine::PointerEvent& e) {}
void ButtonsControler::on_drag(engine::PointerEvent& e) {}
void ButtonsControler::checkPointer(engine::Vec2 eventData) {}
engine::Vec2 ButtonsControler::calculatePointInRenctangle(const engine::Object& rect, engine::Vec2 pointScreen) { return {}; }
void ButtonsControler::DoSpell(ButtonsPressed pressed) {}
void ButtonsControler::init() {}
