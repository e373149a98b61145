// Placeholder bodies; the real ones replace this file.
#include "bot/trigger_manager_bot.h"

void TriggerManagerBot::update() {}
void TriggerManagerBot::on_trigger_enter(engine::Object& other) {}
void TriggerManagerBot::on_trigger_exit(engine::Object& other) {}
void TriggerManagerBot::checkBallDirection() {}
bool TriggerManagerBot::randomFlag(float req) { return false; }
