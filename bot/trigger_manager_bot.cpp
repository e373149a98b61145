#include "bot/trigger_manager_bot.h"

#include "bot/enemy_controller.h"
#include "engine/engine.h"

void TriggerManagerBot::update() {
  if (triggerType == TriggerType::LobCounter) checkBallDirection();
}

void TriggerManagerBot::checkBallDirection() { BallGoingRight = Ball->velocity().x > 0; }

// One fresh draw per test; the higher the chance value, the rarer the action it guards.
bool TriggerManagerBot::randomFlag(float req) { return engine::random().value() > req; }

void TriggerManagerBot::on_trigger_enter(engine::Object& other) {
  if (!other.compare_tag("Ball")) return;
  ballInside_ = true;
  ++entries_;
  if (reactionSeconds > 0 && triggerType != TriggerType::StunTrigger) {
    start_routine(actLater(entries_));
    return;
  }
  act();
}

engine::Routine TriggerManagerBot::actLater(int entry) {
  co_await engine::wait_seconds(reactionSeconds);
  // Only for the ball that came in then, and only if it has stayed.
  if (ballInside_ && entries_ == entry) act();
}

void TriggerManagerBot::act() {
  EnemyController& bot = *BotControler;
  switch (triggerType) {
    case TriggerType::LobCounter:
      // A ball flying towards the bot's goal: jump to meet it. After a goal by the bot the
      // kick-off ball is left alone until it has touched the bot.
      if (!BallGoingRight || bot.comboTimer || bot.startOfMatch || bot.stunActive) return;
      if (bot.PlayerCombo && randomFlag(LobComboChance)) {
        bot.doJump();
        return;
      }
      if (randomFlag(LobShootChance)) bot.doJump();
      break;
    case TriggerType::HeadKickTrigger:
      if (!bot.comboTimer && !bot.stunActive) bot.HeadKick();
      break;
    case TriggerType::ShootTrigger: {
      bool arm = randomFlag(shootChance);
      bot.canShoot = true;
      if (arm) {
        if (randomFlag(superComboChance))
          bot.CanSuperCombo = true;
        else
          bot.canCombo = true;
      }
      break;
    }
    case TriggerType::StunTrigger:
      if (bot.PlayerCombo) bot.stun();
      break;
  }
}

void TriggerManagerBot::on_trigger_exit(engine::Object& other) {
  if (!other.compare_tag("Ball")) return;
  ballInside_ = false;
  if (triggerType != TriggerType::ShootTrigger) return;
  EnemyController& bot = *BotControler;
  bot.canShoot = false;
  bot.canCombo = false;
  bot.CanSuperCombo = false;
}
