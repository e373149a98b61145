// Placeholder bodies; the real ones replace this file.
#include "match/counter_controller.h"

void CounterController::awake() {}
void CounterController::update() {}
engine::Routine CounterController::countdown() { co_return; }
engine::Routine CounterController::animate() { co_return; }
