// The bot: the shared body tagged "EnemyHead" on the right half, facing left, its
// EnemyController with the tuning of the bot's section, its four zones with TriggerManagerBot,
// and the aim point of its super combo by the player's goal. The combo ball's fire is the one
// the player's step hangs on the ball.

#include "art/catalog.h"
#include "bot/enemy_controller.h"
#include "bot/trigger_manager_bot.h"
#include "engine/engine.h"
#include "match/ball_controller.h"
#include "match/game_controller.h"
#include "player/player_controller.h"
#include "scenes/character_body.h"
#include "scenes/game_refs.h"
#include "scenes/game_tuning.h"
#include "scenes/roster.h"

namespace {

namespace tb = tuning::bot;
namespace tw = tuning::world;

TriggerManagerBot& add_zone(engine::Scene& s, engine::Object& root, const char* name,
                            engine::Vec3 center, TriggerType type, EnemyController& bot,
                            engine::RigidBody* ball) {
  engine::Object& zone = add_upright_child(s, root, name, center);
  zone.set_layer(tw::kLayerZones);
  auto& trigger = zone.add_component<TriggerManagerBot>();
  trigger.triggerType = type;
  trigger.BotControler = &bot;
  trigger.Ball = ball;
  trigger.LobComboChance = tb::kLobComboChance;
  trigger.LobShootChance = tb::kLobShootChance;
  trigger.shootChance = tb::kShootChance;
  trigger.superComboChance = tb::kSuperComboChance;
  return trigger;
}

void build_zones(engine::Scene& s, engine::Object& root, EnemyController& bot,
                 engine::RigidBody* ball) {
  auto& lob = add_zone(s, root, "LobCounter", tb::kLobZoneCenter, TriggerType::LobCounter, bot,
                       ball);
  auto& lob_box = lob.object().add_component<engine::BoxCollider>();
  lob_box.is_trigger = true;
  lob_box.size = tb::kLobZoneSize;

  auto& head = add_zone(s, root, "HeadKickTrigger", tb::kHeadZoneCenter,
                        TriggerType::HeadKickTrigger, bot, ball);
  auto& sphere = head.object().add_component<engine::SphereCollider>();
  sphere.is_trigger = true;
  sphere.radius = tb::kHeadZoneRadius;

  auto& shoot = add_zone(s, root, "ShootTrigger", tb::kShootZoneCenter, TriggerType::ShootTrigger,
                         bot, ball);
  auto& box = shoot.object().add_component<engine::BoxCollider>();
  box.is_trigger = true;
  box.size = tb::kShootZoneSize;

  auto& stun = add_zone(s, root, "StunTrigger", tb::kStunZoneCenter, TriggerType::StunTrigger,
                        bot, ball);
  auto& capsule = stun.object().add_component<engine::CapsuleCollider>();
  capsule.is_trigger = true;
  capsule.radius = tb::kStunZoneRadius;
  capsule.height = tb::kStunZoneHeight;
}

}  // namespace

void build_bot(engine::Scene& s, GameRefs& r) {
  CharacterShape shape = game_character_shape(s, tb::kJumpSpeed, tb::kJumpHeight);
  CharacterBody body = build_character_body(s, "Bot", "EnemyHead", -1, tw::kLayerCharacters,
                                            shape, {tb::kStartingX, tw::kCharacterY, 0});

  engine::Object& aim = s.create("BotGoalDirection");
  aim.transform().set_position(tb::kComboAim);

  auto& bot = body.root->add_component<EnemyController>();
  bot.timers.ComboJumpTimer = tb::kComboJumpTimer;
  bot.timers.ComboBallKickTimer = tb::kComboRise;
  bot.timers.ComboRotationBeforeShootTimer = tb::kComboTurnBeforeShot;
  bot.timers.ComboRotationAfterShootTimer = tb::kComboTurnAfterShot;
  bot.timers.CameraShakeTimer = tb::kCameraShakeSwing;
  bot.availableAvatars = scenes::avatar_roster();
  bot.myHead = body.face_renderer;
  bot.myShoe = body.shoe;
  bot.canTurnHead = true;
  bot.startingX = tb::kStartingX;
  bot.moveSpeed = tb::kMoveSpeed;
  bot.jumpSpeed = tb::kJumpSpeed;
  bot.shootPower = tb::kShootPower;
  bot.kickPower = tb::kKickPower;
  bot.ballObject = r.ball;
  bot.PlayerPos = r.player_object;
  bot.stunParticle = body.stun_effect;
  bot.ComboParticleBall = r.ball_fire;
  bot.ComboParticlePlayer = body.combo_glow;
  bot.GoalDirection = &aim;
  bot.stunSound = art::sounds().stun;
  bot.ballRB = r.ball_body;
  bot.FireParticleBallMat = r.fire_material;
  bot.CameraShakeTimes = tb::kCameraShakeTimes;

  build_zones(s, *body.root, bot, r.ball_body);

  r.enemy = &bot;
  r.enemy_object = body.root;
  if (r.ball_controller) r.ball_controller->EnemyC = &bot;
  if (r.gc) r.gc->enemy = body.body;
  if (r.player) r.player->enemyControler = &bot;
}
