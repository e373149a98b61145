// TriggerControlerPlayer: one of the four zones that move with the player's character. Zones
// arm the shot, the air kick and the header while the ball is inside them; the stun zone stuns
// the character when the bot's super-combo ball comes in.
#pragma once

#include "engine/component.h"

class PlayerController;

enum class TriggerTypePlayer { HeadKickTrigger = 0, ShootTrigger = 1, AirKickTrigger = 2, StunTrigger = 3 };

class TriggerControlerPlayer : public engine::ComponentOf<TriggerControlerPlayer> {
 public:
  engine::Ref<PlayerController> PlayerC;
  TriggerTypePlayer triggerType = TriggerTypePlayer::HeadKickTrigger;

  void on_trigger_enter(engine::Object& other) override;
  void on_trigger_exit(engine::Object& other) override;
};
