#include "player/trigger_controler_player.h"

#include "bot/enemy_controller.h"
#include "engine/object.h"
#include "player/player_controller.h"

void TriggerControlerPlayer::on_trigger_enter(engine::Object& other) {
  if (!other.compare_tag("Ball")) return;
  switch (triggerType) {
    case TriggerTypePlayer::HeadKickTrigger:
      PlayerC->setKickMode(2);
      break;
    case TriggerTypePlayer::ShootTrigger:
    case TriggerTypePlayer::AirKickTrigger:
      PlayerC->setKickMode(1);
      break;
    case TriggerTypePlayer::StunTrigger:
      // Only the other side's super-combo ball in flight stuns (the bot's, or with two players
      // the rival's); an ordinary ball does nothing.
      if ((PlayerC->enemyControler && PlayerC->enemyControler->EnemyCombo) ||
          (PlayerC->rival && PlayerC->rival->comboBallFlying))
        PlayerC->stun();
      break;
  }
}

void TriggerControlerPlayer::on_trigger_exit(engine::Object& other) {
  if (!other.compare_tag("Ball")) return;
  switch (triggerType) {
    case TriggerTypePlayer::HeadKickTrigger:
      PlayerC->unsetKickMode(2);
      break;
    case TriggerTypePlayer::ShootTrigger:
    case TriggerTypePlayer::AirKickTrigger:
      // The zones keep no count: leaving either one disarms the shot and the kick-up.
      PlayerC->unsetKickMode(1);
      break;
    case TriggerTypePlayer::StunTrigger:
      break;
  }
}
