// The bot: the shared body tagged "EnemyHead" on the right half, facing left, its
// EnemyController with the tuning of the bot's section at the stored level ("BotLevel"), its
// four zones with TriggerManagerBot, and the aim point of its super combo by the player's goal. The combo ball's fire is the one
// the player's step hangs on the ball.

#include <iterator>

#include "art/catalog.h"
#include "bot/enemy_controller.h"
#include "bot/trigger_manager_bot.h"
#include "engine/engine.h"
#include "match/ball_controller.h"
#include "match/game_controller.h"
#include "player/player_controller.h"
#include "match/cup.h"
#include "scenes/character_body.h"
#include "scenes/game_refs.h"
#include "scenes/game_tuning.h"
#include "scenes/roster.h"

namespace {

namespace tb = tuning::bot;
namespace tw = tuning::world;

// Only the counts are compared. build_bot looks a level up in kLevels by its number, so a name
// added without its tuning stops the build here, but two lists of equal length in a different
// order still pass.
static_assert(std::size(tb::kLevels) == kBotLevelNames.size(), "one tuning per menu level");

// Makes a zone without a shape: the caller adds the collider to the object of the returned
// trigger. All four zones get the same chances and reaction time from the level, so `type` is what
// tells their triggers apart. `center` is an offset from the root in world axes, not in the root's
// turned ones.
TriggerManagerBot& add_zone(engine::Scene& s, engine::Object& root, const char* name,
                            engine::Vec3 center, TriggerType type, EnemyController& bot,
                            engine::RigidBody* ball, const tb::Level& level) {
  engine::Object& zone = add_upright_child(s, root, name, center);
  // The zones get a layer of their own, apart from the kLayerCharacters that the body is built on.
  zone.set_layer(tw::kLayerZones);
  auto& trigger = zone.add_component<TriggerManagerBot>();
  trigger.triggerType = type;
  trigger.BotControler = &bot;
  trigger.Ball = ball;
  trigger.LobComboChance = level.lobComboChance;
  trigger.LobShootChance = level.lobShootChance;
  trigger.shootChance = level.shootChance;
  trigger.superComboChance = level.superComboChance;
  trigger.reactionSeconds = level.reaction;
  return trigger;
}

// Each zone is a separate child with one collider, so an overlap belongs to one trigger type. The
// lob and head zones take their place and size from the level; the shoot and stun zones are the
// same at every level.
void build_zones(engine::Scene& s, engine::Object& root, EnemyController& bot,
                 engine::RigidBody* ball, const tb::Level& level) {
  auto& lob = add_zone(s, root, "LobCounter", level.lobZoneCenter, TriggerType::LobCounter, bot,
                       ball, level);
  auto& lob_box = lob.object().add_component<engine::BoxCollider>();
  // As a trigger the box only reports what enters it; a solid one would stand in the ball's way.
  // The same goes for the three shapes below.
  lob_box.is_trigger = true;
  lob_box.size = level.lobZoneSize;

  auto& head = add_zone(s, root, "HeadKickTrigger", level.headZoneCenter,
                        TriggerType::HeadKickTrigger, bot, ball, level);
  auto& sphere = head.object().add_component<engine::SphereCollider>();
  sphere.is_trigger = true;
  sphere.radius = level.headZoneRadius;

  auto& shoot = add_zone(s, root, "ShootTrigger", tb::kShootZoneCenter, TriggerType::ShootTrigger,
                         bot, ball, level);
  auto& box = shoot.object().add_component<engine::BoxCollider>();
  box.is_trigger = true;
  box.size = tb::kShootZoneSize;

  auto& stun = add_zone(s, root, "StunTrigger", tb::kStunZoneCenter, TriggerType::StunTrigger,
                        bot, ball, level);
  auto& capsule = stun.object().add_component<engine::CapsuleCollider>();
  capsule.is_trigger = true;
  capsule.radius = tb::kStunZoneRadius;
  capsule.height = tb::kStunZoneHeight;
}

}  // namespace

void build_bot(engine::Scene& s, GameRefs& r) {
  // The stored "BotLevel", or in the cup its stage's.
  const int level_index = bot_level(cup::match_level());
  // The index is not checked here: bot_level has to return a number from 0 to one less than the
  // count of kLevels.
  const tb::Level& level = tb::kLevels[level_index];
  CharacterShape shape = game_character_shape(s, tb::kJumpSpeed, tb::kJumpHeight);
  // The shape has to be complete before the body is built from it on the next line.
  shape.shoe_picture = art::picture(art::Pic::ShoeBot);
  CharacterBody body = build_character_body(s, "Bot", "EnemyHead", -1, tw::kLayerCharacters,
                                            shape, {tb::kStartingX, tw::kCharacterY, 0});

  // Made in the scene and not under the bot's root, so the aim point stays put while the bot
  // walks, jumps and turns.
  engine::Object& aim = s.create("BotGoalDirection");
  aim.transform().set_position(tb::kComboAim);

  // Values from `tb` hold at every level, those from `level` change with the bot's strength. A new
  // field in the level table has no effect until it is copied here or in add_zone.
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
  // The same constant placed the body above, so the controller's starting point and the real one
  // agree.
  bot.startingX = tb::kStartingX;
  bot.moveSpeed = level.moveSpeed;
  bot.jumpSpeed = tb::kJumpSpeed;
  bot.shootPower = level.shootPower;
  bot.kickPower = level.kickPower;
  bot.shotReadySeconds = level.shotReady;
  bot.kickReadySeconds = level.kickReady;
  bot.afterShotSeconds = level.afterShot;
  bot.comboReadySeconds = level.comboReady;
  bot.strikeGapSeconds = level.strikeGap;
  bot.turnHoldSeconds = level.turnHold;
  bot.headerSpread = level.headerSpread;
  bot.shotSpread = level.shotSpread;
  bot.comboSpread = level.comboSpread;
  bot.kickoffHoldMin = level.kickoffHoldMin;
  bot.kickoffHoldMax = level.kickoffHoldMax;
  bot.kickoffSpotMin = level.kickoffSpotMin;
  bot.kickoffSpotMax = level.kickoffSpotMax;
  bot.openingHoldMin = level.openingHoldMin;
  bot.openingHoldMax = level.openingHoldMax;
  bot.openingSpotMin = level.openingSpotMin;
  bot.openingSpotMax = level.openingSpotMax;
  bot.openingNear = level.openingNear;
  bot.pressGapMin = level.pressGapMin;
  bot.pressGapMax = level.pressGapMax;
  bot.attackChance = level.attackChance;
  bot.attackSeconds = level.attackSeconds;
  bot.lateLevelSeconds = level.lateLevelSeconds;
  // The ball, the player and the ball's fire are copied from `r` now, so the steps that fill them
  // must run before this one; a later change to `r` does not reach the bot.
  bot.ballObject = r.ball;
  bot.PlayerPos = r.player_object;
  bot.stunParticle = body.stun_effect;
  bot.ComboParticleBall = r.ball_fire;
  bot.ComboParticlePlayer = body.combo_glow;
  bot.GoalDirection = &aim;
  bot.stunSound = art::sounds().stun;
  bot.jumpSound = art::sounds().jump;
  bot.shotSound = art::sounds().shot;
  bot.kickUpSound = art::sounds().kick_up;
  bot.headerSound = art::sounds().header;
  // Four sources on one root cannot be told apart by a lookup by type, so the controller keeps a
  // pointer to each. With one apiece, a jump's sound need not share a source with a shot's.
  bot.jumpVoice = &body.root->add_component<engine::SoundSource>();
  bot.shotVoice = &body.root->add_component<engine::SoundSource>();
  bot.kickUpVoice = &body.root->add_component<engine::SoundSource>();
  bot.headerVoice = &body.root->add_component<engine::SoundSource>();
  bot.ballRB = r.ball_body;
  bot.FireParticleBallMat = r.fire_material;
  bot.CameraShakeTimes = tb::kCameraShakeTimes;

  // The zones keep the address of `bot`, so the controller has to stay in place for as long as
  // they use it.
  build_zones(s, *body.root, bot, r.ball_body, level);

  r.enemy = &bot;
  r.enemy_object = body.root;
  // These links are made only if the other side exists by now. A player still missing here can be
  // linked later: add_controls does it from r.enemy.
  if (r.ball_controller) r.ball_controller->EnemyC = &bot;
  if (r.gc) r.gc->enemy = body.body;
  if (r.player) r.player->enemyControler = &bot;
}
