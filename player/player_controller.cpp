#include "player/player_controller.h"

#include <algorithm>

#include "bot/enemy_controller.h"
#include "controls/button_cooldown_manager.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "match/ball_controller.h"
#include "match/cup.h"
#include "match/game_controller.h"
#include "match/haptics.h"
#include "match/pitch_bounds.h"
#include "scenery/camera_shake.h"

namespace {

// Kick-off height of both characters.
constexpr float kStartY = -0.7f;

// Head tilt while walking, degrees on the hinge spring.
constexpr float kHeadTilt = 15;

// Strikes: angles in degrees from +x (toward the bot's goal) upward.
constexpr float kShotAngleOwnHalf = 50;
constexpr float kShotBoostOwnHalf = 2.5f;
constexpr float kShotAngleFarHalf = 60;
constexpr float kHeaderAngle = 30;
constexpr float kShotBallAhead = 1;  // where a ball behind the character is put first

// Super combo.
constexpr float kComboMinX = -6;        // no combo from deep in the own corner
constexpr float kComboBallAhead = 1.5f;
constexpr float kComboBallTop = 2.77f;
constexpr float kComboPlayerTop = 2.43f;
constexpr float kComboShotForce = 600;
constexpr float kComboAimSlope = 7.5f;  // degrees per unit of distance to the aim point
constexpr float kComboAimOffset = -60;
constexpr float kComboBotJumpX = 3;     // past this the bot jumps to meet the shot
constexpr float kComboFlagStep = 0.5f;  // seconds between the end steps
constexpr engine::Vec3 kRestEuler{90, 90, 90};
constexpr engine::Vec3 kHalfTurnEuler{270, 90, 90};
constexpr engine::Vec3 kFullTurnEuler{450, 90, 90};

// Stun.
constexpr float kStunSeconds = 3;
constexpr float kStunChainTime = 2.5f;

constexpr float kLandingFaceSeconds = 0.2f;

// Strikes put the ball a step ahead of the character; by the far wall that is no further than the
// ball's bounds allow.
float held_x(const engine::RigidBody& ball, float x) {
  auto* bounds = ball.object().get_component<PitchBounds>();
  return bounds ? bounds->held_x(x) : x;
}
// Rising slower than this, a character held up from below has landed (a take-off leaves at
// several units a second).
constexpr float kLandingRise = 0.5f;
constexpr float kHitFaceSeconds = 0.3f;

}  // namespace

// --- Creation and the per-frame step ---

void PlayerController::awake() {
  if (engine::Object* trail = object().find_child("TrailRenderer"))
    trailR = trail->get_component<engine::TrailRenderer>();
  playerRB = object().get_component<engine::RigidBody>();

  canJump = true;
  startingPosition = {startingX, kStartY, 0};
  transform().set_position(startingPosition);

  indexAvatar = engine::settings().get_int(keys::selectedAvatar, 0);
  // A stored index from another roster (or a hand-edited settings file) would read past the
  // end of the roster: fall back to the first avatar so that faces, name and portrait agree.
  if (indexAvatar < 0 || indexAvatar >= int(availableAvatars.size())) indexAvatar = 0;
  // The second player wears the next avatar of the roster that is open (the cup opens the
  // rest), never the first player's.
  if (side == 2 && !availableAvatars.empty()) {
    const int n = int(availableAvatars.size());
    int next = (indexAvatar + 1) % n;
    for (int k = 1; k < n && !cup::is_open(cup::Kind::Avatar, next); ++k) next = (next + 1) % n;
    indexAvatar = next;
  }

  GameController::instace->updateName(side, indexAvatar);

  if (engine::engine().platform().draws()) avatar().paint_faces();
  setFace(avatar().normal);
  if (trailR) {
    trailR->colors = avatar().TrailColor;
    trailR->set_enabled(false);
  }
}

void PlayerController::update() {
  // While the game stands still (the pause, the tutorial card) nothing walks or jumps: walking
  // is a direct step, not scaled by time, and would carry the character on behind the pause.
  const bool still = engine::time().time_scale() == 0;
  if (pressedJump && !still) doJump();

  if (currentMoveDirection != prevDirection) {
    prevDirection = currentMoveDirection;
    // A turn on the ground stops the slide at once; in the air the body keeps its flight.
    if (currentMoveDirection != MoveDirecion::None && canJump)
      playerRB->set_velocity({0, 0, 0});
  }

  // A landing on whatever holds it up, not only the pitch: on the ball or the bot's head it
  // could otherwise never jump, shoot or combo again until it fell off.
  if (!canJump && !endOfMatchFace && !playerRB->is_kinematic() && playerRB->is_supported() &&
      playerRB->velocity().y <= kLandingRise)
    start_routine("changeFaceDown", changeFaceDown());

  GameController* gc = GameController::instace.get();
  // Nor from the final whistle on.
  if (!gc->gameReady || still || gc->gameIsFinished) return;

  switch (currentMoveDirection) {
    case MoveDirecion::Left:
      moveLeft();
      myShoe->transform().set_local_euler_angles({0, ahead() * maxShoeTurn, 180});
      rotateHead(int(ahead()));
      break;
    case MoveDirecion::Right:
      moveRight();
      myShoe->transform().set_local_euler_angles({0, -ahead() * maxShoeTurn, 180});
      rotateHead(-int(ahead()));
      break;
    case MoveDirecion::None:
      myShoe->transform().set_local_euler_angles({0, 0, 180});
      rotateHead(0);
      break;
  }
}

void PlayerController::on_collision_enter(engine::Object& other) {
  // A touch of the turf while rising is the take-off, not a landing: counted as one, a held jump
  // went off again the next frame, and the two impulses flung the character up at twice a
  // jump's speed (a ball it met on the way left at 20 units a second and more).
  if (other.compare_tag("Field") && !canJump && playerRB->velocity().y <= kLandingRise)
    start_routine("changeFaceDown", changeFaceDown());
}

// --- Walking and jumping ---

void PlayerController::moveLeft() {
  engine::Transform& t = playerRB->transform();
  t.set_position(t.position() - engine::Vec3{moveSpeed, 0, 0});
  currentMoveDirection = MoveDirecion::Left;
}

void PlayerController::moveRight() {
  engine::Transform& t = playerRB->transform();
  t.set_position(t.position() + engine::Vec3{moveSpeed, 0, 0});
  currentMoveDirection = MoveDirecion::Right;
}

void PlayerController::SetDirectionLeft() {
  currentMoveDirection = comboTime || stunActive ? MoveDirecion::None : MoveDirecion::Left;
}

void PlayerController::SetDirectionRight() {
  currentMoveDirection = comboTime || stunActive ? MoveDirecion::None : MoveDirecion::Right;
}

void PlayerController::UnsetDirection() { currentMoveDirection = MoveDirecion::None; }

void PlayerController::JumpPressed() { pressedJump = !(comboTime || stunActive); }

void PlayerController::JumpRealised() { pressedJump = false; }

void PlayerController::doJump() {
  if (!canJump || stunActive) return;
  if (trailR) trailR->set_enabled(true);
  canJump = false;
  playerRB->add_force({0, 2 * jumpSpeed, 0}, engine::ForceMode::Impulse);
  setFace(avatar().jump);
  engine::play_voice(jumpVoice, jumpSound);
  engine::trace().emit("jump", {{"side", traceName()}});
}

void PlayerController::rotateHead(int _dir) {
  if (!canTurnHead || !myHead) return;
  auto* hinge = myHead->object().get_component<engine::HingeJoint>();
  if (!hinge) return;
  engine::JointSpring spring = hinge->spring();
  spring.target_position = kHeadTilt * float(_dir);
  hinge->set_spring(spring);
}

// --- Faces ---

engine::Routine PlayerController::changeFaceStatus() {
  if (stunActive) co_return;
  setFace(avatar().hit);
  co_await engine::wait_seconds(kHitFaceSeconds);
  if (canJump) {
    if (stunActive || endOfMatchFace) co_return;
    setFace(avatar().normal);
  } else {
    if (endOfMatchFace) co_return;
    setFace(avatar().jump);
  }
}

engine::Routine PlayerController::changeFaceDown() {
  canJump = true;
  if (trailR) trailR->set_enabled(false);
  if (stunActive || endOfMatchFace) co_return;
  setFace(avatar().down);
  co_await engine::wait_seconds(kLandingFaceSeconds);
  setFace(avatar().normal);
}

void PlayerController::SadFaceChanger() {
  canJump = false;
  endOfMatchFace = true;
  setFace(avatar().sadFace);
}

void PlayerController::HappyFaceChanger() {
  canJump = false;
  endOfMatchFace = true;
  setFace(avatar().happyFace);
}

void PlayerController::resetPosition() {
  setFace(avatar().normal);
  if (trailR) trailR->set_enabled(false);
  endOfMatchFace = false;
  transform().set_position(startingPosition);
  playerRB->set_sleep_threshold(0.005f);
  playerRB->set_velocity({0, 0, 0});
  playerRB->set_angular_velocity({0, 0, 0});
  canJump = true;
}

void PlayerController::setFace(const engine::TexturePtr& face) {
  if (myHead) myHead->material().main_texture = face;
}

const StatusImage& PlayerController::avatar() const {
  static const StatusImage kNone;
  if (indexAvatar < 0 || indexAvatar >= int(availableAvatars.size())) return kNone;
  return availableAvatars[size_t(indexAvatar)];
}

void PlayerController::playSfx(const engine::ClipPtr& _clip) {
  auto* source = object().get_component<engine::SoundSource>();
  if (!source) return;
  source->set_clip(_clip);
  if (!source->is_playing()) source->play();
}

// --- Strikes ---

void PlayerController::setKickMode(int mode) {
  if (mode == 1) canShoot = true;
  else if (mode == 2) canHeadKick = true;
}

void PlayerController::unsetKickMode(int mode) {
  if (mode == 1) canShoot = false;
  else if (mode == 2) canHeadKick = false;
}

void PlayerController::setCooldown(int mode) {
  switch (mode) {
    case 1: canShootCooldown = true; break;
    case 2: canKickCooldown = true; break;
    case 3: canHeadKickCooldown = true; break;
    case 4: comboCooldown = true; break;
    default: break;
  }
}

// A ball put ahead of the character by a shot or the super combo stays in front of the goal it
// attacks: a combo started a step from the bot's goal line put the ball straight into the net,
// through the bot standing on the line, and counted a goal before any shot (most of the goals the
// bot seemed to shoot into its own net were these).
float PlayerController::placed_x(float x) const {
  const float held = held_x(*ballRB, x);
  return ahead() > 0 ? std::min(held, ballPlaceMostAhead) : std::max(held, -ballPlaceMostAhead);
}

// Each strike has its gauge, but three of them came within a quarter of a second (a kick-up, the
// shot a few frames later, then the header at the ball flying off the shoe): with the bot's
// touch, four strikes in 0.3 s, which nobody watching can follow. So any strike also waits a
// moment after the last one; a held button strikes as soon as that has passed.
bool PlayerController::strikeTooSoon() const {
  return lastStrikeTick_ >= 0 &&
         engine::time().ticks() - lastStrikeTick_ < engine::Time::to_ticks(strikeGapSeconds);
}

void PlayerController::struck() { lastStrikeTick_ = engine::time().ticks(); }

void PlayerController::shoot() {
  if (!canShootCooldown || !canShoot || !canJump || comboTime || stunActive || strikeTooSoon())
    return;
  float x = transform().position().x;
  engine::Transform& ball = ballRB->transform();
  engine::Vec3 bp = ball.position();
  if (ahead() * (bp.x - x) < 0)
    ball.set_position({placed_x(x + ahead() * kShotBallAhead), bp.y, bp.z});
  ballRB->set_velocity({0, 0, 0});
  canShootCooldown = false;
  // From the own half a long, flatter shot; from the far half a softer, steeper one.
  engine::Vec3 force = ahead() * x < 0
      ? engine::direction(aimed(kShotAngleOwnHalf)) * (kShotBoostOwnHalf * shootPower)
      : engine::direction(aimed(kShotAngleFarHalf)) * shootPower;
  ballRB->add_force(force, engine::ForceMode::Force);
  struck();
  engine::play_voice(shotVoice, shotSound);
  engine::trace().emit("strike", {{"by", traceName()}, {"kind", "shoot"}});
  ButtonCdlM->startCooldownAnim(1);
}

void PlayerController::HeadKick() {
  if (!canHeadKickCooldown || !canHeadKick || comboTime || stunActive || strikeTooSoon()) return;
  canHeadKickCooldown = false;
  struck();
  ballRB->add_force(engine::direction(aimed(kHeaderAngle)) * shootPower, engine::ForceMode::Force);
  engine::play_voice(headerVoice, headerSound);
  engine::trace().emit("strike", {{"by", traceName()}, {"kind", "header"}});
  ButtonCdlM->startCooldownAnim(3);
}

void PlayerController::kickInAir() {
  if (!canKickCooldown || !canShoot || !canJump || comboTime || stunActive || strikeTooSoon())
    return;
  canKickCooldown = false;
  struck();
  ballRB->add_force({0, kickPower, 0}, engine::ForceMode::Force);
  engine::play_voice(kickUpVoice, kickUpSound);
  engine::trace().emit("strike", {{"by", traceName()}, {"kind", "kickup"}});
  ButtonCdlM->startCooldownAnim(2);
}

// --- Super combo ---

void PlayerController::DoCombo() {
  if (!canShoot || !comboCooldown || comboTime || !canJump || stunActive) return;
  if (!(ahead() * transform().position().x > kComboMinX)) return;
  if (enemyControler && enemyControler->comboTimer) return;
  if (rival && rival->comboTime) return;
  start_routine("comboCor", comboCor());
}

engine::Routine PlayerController::comboCor() {
  const int64_t rise = engine::Time::to_ticks(timers.ComboBallKickTimer);
  const int64_t before = engine::Time::to_ticks(timers.ComboRotationBeforeShootTimer);
  const int64_t after = engine::Time::to_ticks(timers.ComboRotationAfterShootTimer);
  engine::Transform& me = transform();

  // Start.
  if (FireParticleBallMat)
    FireParticleBallMat->set_float("_HueShift", avatar().ParticleFireHueColor);
  int64_t timer = 0;
  if (enemyControler) enemyControler->PlayerComboStart = true;
  comboCooldown = false;
  comboTime = true;
  // The gauge reads "in use" from here; it refills once the combo is over.
  if (ButtonCdlM) ButtonCdlM->showInUse(4);
  ballRB->set_kinematic(true);
  playerRB->set_kinematic(true);
  currentMoveDirection = MoveDirecion::None;
  {
    engine::Vec3 bp = ballRB->transform().position();
    ballRB->transform().set_position(
        {placed_x(me.position().x + ahead() * kComboBallAhead), bp.y, bp.z});
  }
  ComboParticlePlayer->set_active(true);

  // Rise: ball and character ease up together. Each step covers a share of what is left, so a
  // frame in which no game time passed (a pause) takes none.
  for (bool moved_on = true; timer < rise;) {
    if (moved_on) {
      float t = engine::Time::share(timer, rise);
      engine::Vec3 bp = ballRB->transform().position();
      ballRB->transform().set_position({bp.x, bp.y + (kComboBallTop - bp.y) * t, bp.z});
      engine::Vec3 pp = me.position();
      me.set_position({pp.x, pp.y + (kComboPlayerTop - pp.y) * t, pp.z});
    }
    co_await engine::wait_end_of_frame();
    timer += engine::time().delta_ticks();
    moved_on = engine::time().delta_ticks() > 0;
  }

  // First half of the turn.
  timer = 0;
  const engine::Quat rest = engine::Quat::euler(kRestEuler);
  // The right side turns over the other way, toward the goal it attacks.
  const engine::Vec3 turn = side == 2 ? engine::Vec3{-1, 1, 1} : engine::Vec3{1, 1, 1};
  const engine::Quat half = engine::Quat::euler(
      {kRestEuler.x + turn.x * (kHalfTurnEuler.x - kRestEuler.x), kHalfTurnEuler.y, kHalfTurnEuler.z});
  const engine::Quat full = engine::Quat::euler(
      {kRestEuler.x + turn.x * (kFullTurnEuler.x - kRestEuler.x), kFullTurnEuler.y, kFullTurnEuler.z});
  while (timer < before) {
    me.set_rotation(engine::slerp(rest, half, engine::Time::share(timer, before)));
    co_await engine::wait_end_of_frame();
    timer += engine::time().delta_ticks();
  }

  // The shot.
  timer = 0;
  if (auto* bc = ballRB->object().get_component<BallController>()) bc->playComboSound();
  ComboParticlePlayer->set_active(false);
  ComboParticleBall->set_active(true);
  ballRB->set_kinematic(false);
  if (enemyControler) enemyControler->PlayerCombo = true;
  comboBallFlying = true;
  float d = engine::distance(GoalDirection->transform().position(),
                             ballRB->transform().position());
  float theta = kComboAimSlope * d + kComboAimOffset;
  ballRB->add_force(engine::direction(aimed(theta)) * kComboShotForce, engine::ForceMode::Force);
  engine::trace().emit("strike", {{"by", traceName()}, {"kind", "combo"}});
  if (enemyControler && me.position().x > kComboBotJumpX) enemyControler->doJump();
  start_routine("ShakeCamera", ShakeCamera());

  // Second half of the turn.
  while (timer < after) {
    me.set_rotation(engine::slerp(half, full, engine::Time::share(timer, after)));
    co_await engine::wait_end_of_frame();
    timer += engine::time().delta_ticks();
  }

  // Drop back to the pitch.
  playerRB->set_kinematic(false);
  playerRB->add_force({0, -2 * jumpSpeed, 0}, engine::ForceMode::Impulse);
  me.set_local_rotation(rest);
  ButtonCdlM->startCooldownAnim(4);
  co_await engine::wait_seconds(kComboFlagStep);
  comboTime = false;
  co_await engine::wait_seconds(kComboFlagStep);
  if (enemyControler) {
    enemyControler->PlayerCombo = false;
    enemyControler->PlayerComboStart = false;
  }
  comboBallFlying = false;
  co_await engine::wait_seconds(kComboFlagStep);
  ComboParticleBall->set_active(false);
}

engine::Routine PlayerController::ShakeCamera() {
  return scenery::shake_main_camera(CameraShakeTimes, timers.CameraShakeTimer);
}

// --- Stun ---

void PlayerController::stun() { start_routine("stunCor", stunCor()); }

engine::Routine PlayerController::stunCor() {
  playSfx(stunSound);
  stunActive = true;
  stunParticle->set_active(true);
  setFace(avatar().StunFace);
  engine::trace().emit("stun", {{"who", traceName()}});
  buzz(0.6f, 60);
  UnsetDirection();
  ButtonCdlM->stunChainEffect(kStunChainTime);
  co_await engine::wait_seconds(kStunSeconds);
  setFace(avatar().normal);
  stunParticle->set_active(false);
  stunActive = false;
}
