// Placeholder bodies; the real ones replace this file.
#include "controls/joystick_controler.h"

void JoystickControler::update() {}
void JoystickControler::on_pointer_down(engine::PointerEvent& e) {}
void JoystickControler::on_pointer_up(engine::PointerEvent& e) {}
