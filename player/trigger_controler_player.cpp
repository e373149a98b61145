// Placeholder bodies; the real ones replace this file.
#include "player/trigger_controler_player.h"

void TriggerControlerPlayer::on_trigger_enter(engine::Object& other) {}
void TriggerControlerPlayer::on_trigger_exit(engine::Object& other) {}
