// The human player's character: the shared body tagged "PlayerHead" on the left half, its
// PlayerController with the tuning of the player's section, its four zones, the aim point of
// its super combo, and the fire that the combo ball carries (both characters' combos light it).

#include "art/catalog.h"
#include "engine/engine.h"
#include "match/ball_controller.h"
#include "match/game_controller.h"
#include "player/player_controller.h"
#include "player/trigger_controler_player.h"
#include "scenes/character_body.h"
#include "scenes/game_refs.h"
#include "scenes/game_tuning.h"
#include "scenes/roster.h"

namespace {

namespace tp = tuning::player;
namespace tw = tuning::world;

engine::Object& add_zone(engine::Scene& s, engine::Object& root, const char* name,
                         engine::Vec3 center, PlayerController& pc, TriggerTypePlayer type) {
  engine::Object& zone = add_upright_child(s, root, name, center);
  zone.set_layer(tw::kLayerZones);
  auto& trigger = zone.add_component<TriggerControlerPlayer>();
  trigger.PlayerC = &pc;
  trigger.triggerType = type;
  return zone;
}

// A zone's place for the side's character: the right-hand one's mirrored.
engine::Vec3 sided(engine::Vec3 v, float facing) { return {facing * v.x, v.y, v.z}; }

void build_zones(engine::Scene& s, engine::Object& root, PlayerController& pc, float facing) {
  // The shot and the kick-up share one box (see the tuning notes).
  for (auto [name, type] : {std::pair{"ShootZone", TriggerTypePlayer::ShootTrigger},
                            std::pair{"AirKickZone", TriggerTypePlayer::AirKickTrigger}}) {
    engine::Object& z = add_zone(s, root, name, sided(tp::kShootZoneCenter, facing), pc, type);
    auto& box = z.add_component<engine::BoxCollider>();
    box.is_trigger = true;
    box.size = tp::kShootZoneSize;
  }
  engine::Object& head = add_zone(s, root, "HeadKickZone", sided(tp::kHeadZoneCenter, facing), pc,
                                  TriggerTypePlayer::HeadKickTrigger);
  auto& sphere = head.add_component<engine::SphereCollider>();
  sphere.is_trigger = true;
  sphere.radius = tp::kHeadZoneRadius;

  engine::Object& stun =
      add_zone(s, root, "StunZone", sided(tp::kStunZoneCenter, facing), pc, TriggerTypePlayer::StunTrigger);
  auto& capsule = stun.add_component<engine::CapsuleCollider>();
  capsule.is_trigger = true;
  capsule.radius = tp::kStunZoneRadius;
  capsule.height = tp::kStunZoneHeight;
}

// The fire of the combo ball: flames streaming from the ball, tinted through "_HueShift" by
// whichever character fires it. Hidden until a combo shot. The puffs are laid over the scene,
// not added to it (added light washes out to white on a pale sky or on snow), and stay solid
// for most of their short lives.
void build_ball_fire(engine::Scene& s, GameRefs& r) {
  r.fire_material = engine::make_material("BallFire", art::picture(art::Pic::Fire));
  r.fire_material->blend = engine::BlendMode::Alpha;
  r.fire_material->set_float("_HueShift", 0);
  engine::Object& fire = s.create("BallFire", r.ball);
  auto& flames = fire.add_component<engine::ParticleEffect>();
  flames.material = r.fire_material;
  flames.rate = tp::kFireRate;
  flames.lifetime = tp::kFireLifetime;
  flames.start_size = tp::kFireStartSize;
  flames.end_size = tp::kFireEndSize;
  flames.speed = tp::kFireSpeed;
  flames.emit_radius = tp::kFireRadius;
  flames.direction_degrees = 90;
  flames.spread_degrees = 50;
  flames.world_space = true;  // a flying ball leaves its flames behind it
  flames.colors = engine::Gradient();
  flames.colors.add(0, {1, 1, 1, 1}).add(0.6f, {1, 1, 1, 0.9f}).add(1, {1, 1, 1, 0});
  flames.sorting_order = 4;  // just behind the ball's picture
  fire.set_active(false);
  r.ball_fire = &fire;
}

// A human's character: side 1 on the left (tagged "PlayerHead"), side 2 a second player on the
// right (tagged "EnemyHead", where the bot would be), the same moves mirrored.
PlayerController& build_human(engine::Scene& s, GameRefs& r, int side) {
  const bool right = side == 2;
  const float facing = right ? -1.0f : 1.0f;
  CharacterShape shape = game_character_shape(s, tp::kJumpSpeed, tp::kJumpHeight);
  shape.shoe_picture = art::picture(right ? art::Pic::ShoeBot : art::Pic::ShoePlayer);
  CharacterBody body =
      build_character_body(s, right ? "Player2" : "Player", right ? "EnemyHead" : "PlayerHead",
                           int(facing), tw::kLayerCharacters, shape,
                           {facing * tp::kStartingX, tw::kCharacterY, 0});

  engine::Object& aim = s.create(right ? "Player2GoalDirection" : "PlayerGoalDirection");
  aim.transform().set_position(sided(tp::kComboAim, facing));

  auto& pc = body.root->add_component<PlayerController>();
  pc.side = side;
  pc.timers.ComboJumpTimer = tp::kComboJumpTimer;
  pc.timers.ComboBallKickTimer = tp::kComboRise;
  pc.timers.ComboRotationBeforeShootTimer = tp::kComboTurnBeforeShot;
  pc.timers.ComboRotationAfterShootTimer = tp::kComboTurnAfterShot;
  pc.timers.CameraShakeTimer = tp::kCameraShakeSwing;
  pc.availableAvatars = scenes::avatar_roster();
  pc.myHead = body.face_renderer;
  pc.myShoe = body.shoe;
  pc.canTurnHead = true;
  pc.startingX = facing * tp::kStartingX;
  pc.moveSpeed = tp::kMoveSpeed;
  pc.jumpSpeed = tp::kJumpSpeed;
  pc.shootPower = tp::kShootPower;
  pc.kickPower = tp::kKickPower;
  pc.strikeGapSeconds = tp::kStrikeGap;
  pc.ballPlaceMostAhead = tw::kGoalMouthX - tw::kBallRadius;
  pc.GoalDirection = &aim;
  pc.stunParticle = body.stun_effect;
  pc.ComboParticleBall = r.ball_fire;
  pc.ComboParticlePlayer = body.combo_glow;
  pc.stunSound = art::sounds().stun;
  pc.jumpSound = art::sounds().jump;
  pc.shotSound = art::sounds().shot;
  pc.kickUpSound = art::sounds().kick_up;
  pc.headerSound = art::sounds().header;
  pc.jumpVoice = &body.root->add_component<engine::SoundSource>();
  pc.shotVoice = &body.root->add_component<engine::SoundSource>();
  pc.kickUpVoice = &body.root->add_component<engine::SoundSource>();
  pc.headerVoice = &body.root->add_component<engine::SoundSource>();
  pc.ballRB = r.ball_body;
  pc.FireParticleBallMat = r.fire_material;
  pc.CameraShakeTimes = tp::kCameraShakeTimes;
  // enemyControler is set by the bot's step, ButtonCdlM by add_controls.

  build_zones(s, *body.root, pc, facing);
  if (right) {
    r.player2 = &pc;
    r.player2_object = body.root;
    if (r.ball_controller) r.ball_controller->Player2C = &pc;
    if (r.gc) r.gc->enemy = body.body;
  } else {
    r.player = &pc;
    r.player_object = body.root;
    if (r.ball_controller) r.ball_controller->PlayerC = &pc;
    if (r.gc) r.gc->player = body.body;
  }
  return pc;
}

}  // namespace

void build_player(engine::Scene& s, GameRefs& r) {
  build_ball_fire(s, r);
  build_human(s, r, 1);
}

// Two players: the second on the right, in the bot's place; each is the other's rival.
void build_player2(engine::Scene& s, GameRefs& r) {
  PlayerController& p2 = build_human(s, r, 2);
  p2.rival = r.player;
  r.player->rival = &p2;
}
