// TriggerManagerBot: one of the four zones around the bot. A zone reacts at once (jump, header,
// stun) or arms an action (shot, plain combo, super combo) that the bot carries out while the
// ball stays inside. Four chances make the reactions vary.
#pragma once

#include "engine/component.h"
#include "engine/physics.h"

class EnemyController;

enum class TriggerType { LobCounter = 0, HeadKickTrigger = 1, ShootTrigger = 2, StunTrigger = 3 };

class TriggerManagerBot : public engine::ComponentOf<TriggerManagerBot> {
 public:
  TriggerType triggerType = TriggerType::LobCounter;
  engine::Ref<EnemyController> BotControler;
  engine::Ref<engine::RigidBody> Ball;
  float LobComboChance = 0.5f;
  float LobShootChance = 0.2f;
  float shootChance = 0.5f;
  float superComboChance = 0.5f;
  bool BallGoingRight = false;
  // How long the bot takes to see a ball that has come into this zone (seconds of game time):
  // the zone acts that much later, if the ball is still inside then. 0 acts at once. The stun
  // zone always acts at once: the stun is done to the bot, not by it.
  float reactionSeconds = 0;

  void update() override;
  void on_trigger_enter(engine::Object& other) override;
  void on_trigger_exit(engine::Object& other) override;

 private:
  void checkBallDirection();
  bool randomFlag(float req);
  void act();
  engine::Routine actLater(int entry);

  bool ballInside_ = false;
  int entries_ = 0;  // entries of the ball so far: a late reaction belongs to one of them
};
