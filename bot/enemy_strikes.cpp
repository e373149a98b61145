// What the bot does to the ball, and what the player's super combo does to the bot: the shot,
// the header, the kick-up and their readiness timers, the super combo with its camera shake,
// and the stun.
#include "bot/enemy_controller.h"

#include "engine/camera.h"
#include "engine/engine.h"
#include "match/ball_controller.h"
#include "match/pitch_bounds.h"
#include "scenery/camera_shake.h"

namespace {

// Angles in degrees from +x (the bot's own goal) upward: the bot attacks to the left.
constexpr float kShotAngleStanding = 135;  // up and left at 45 degrees
constexpr float kShotAngleAirborne = 190;  // left, 10 degrees below horizontal
constexpr float kHeaderAngle = 160;
constexpr float kShotBallAhead = 0.5f;     // where a ball behind the bot is put before a shot


// Super combo.
constexpr float kComboBallAhead = 1.5f;
constexpr float kComboBallTop = 2.77f;
constexpr float kComboBotTop = 2.43f;
constexpr float kComboAimBase = 110;   // shot angle at the aim point itself
constexpr float kComboAimSlope = 7.5f; // degrees per unit of distance from it
constexpr float kComboShotForce = 600;
constexpr float kComboEndStep = 0.5f;  // seconds between the end steps
constexpr engine::Vec3 kRestEuler{90, 90, 90};
constexpr engine::Vec3 kTurnBackFrom{90, 90, 90};
constexpr engine::Vec3 kTurnBackTo{-50, 90, 90};
constexpr engine::Vec3 kFollowFrom{-150, 90, 90};
constexpr engine::Vec3 kFollowTo{-270, 90, 90};

constexpr float kStunSeconds = 3;

// The head's centre from the bot's root, and how squarely the header's push must point away
// from it (the cosine between the push and the way from the head to the ball): 0.5 leaves a ball
// straight on top or behind, and heads one from the front to a little past the top.
constexpr engine::Vec3 kHeadCentre{0, 0.2f, 0};
constexpr float kHeaderLeastFacing = 0.5f;

// A ball on top of the head: touching it (within a hair), its centre higher above the head's
// centre than this share of the distance between them (50 degrees and up, from a shoulder over
// the top to the other shoulder). Lying there, or carried along as the bot walks: a ball that
// only flies past or bounces off is not there for long.
constexpr float kHeadRadius = 0.8f;
constexpr float kOnHeadReach = kHeadRadius + 0.4f + 0.12f;  // head and ball radius, and a hair
constexpr float kOnHeadLeastRise = 0.766f;                   // sin 50 degrees
// After this long there it is nodded off forward: up and over the front of the head at a gentle
// 4 units a second, so that it drops a little way in front of the bot (a pass to no one, not a
// shot). From any spot the rule above allows, the push points away from the head's centre.
constexpr float kTipAfterSeconds = 0.3f;
constexpr float kTipAngle = 115;
constexpr float kTipSpeed = 4;
// With the player's head this close to the ball, the player may be about to head it: the bot
// waits longer (it nodded in the very frame of the player's header, a touch that did nothing).
constexpr float kPlayerNear = kOnHeadReach + 0.5f;
// The player's shoe (a box on the bot's side of its root, about 0.5 from its middle to a corner),
// and how near a ball touches it.
constexpr engine::Vec3 kShoeCentre{0.2f, -0.85f, 0};
constexpr float kShoeReach = 0.5f + 0.4f + 0.12f;
constexpr float kHeldNoNodFromX = 7.5f;  // a step from its own goal mouth (8.6)
constexpr float kTipAfterNearPlayerSeconds = 0.7f;

// Up to `degrees` either way, drawn; nothing is drawn for 0.
float spread(float degrees) {
  return degrees > 0 ? degrees * (2 * engine::random().value() - 1) : 0;
}

void strike_trace(const char* kind) {
  engine::trace().emit("strike", {{"by", "bot"}, {"kind", kind}});
}

// Left or right with equal odds.
Direction2Move random_walk() {
  return engine::random().range(0, 2) == 0 ? Direction2Move::left : Direction2Move::right;
}

}  // namespace

// --- Shot, header, kick-up ---

void EnemyController::checkBallPosition() {
  engine::Transform& ball = ballRB->transform();
  engine::Vec3 bp = ball.position();
  float x = transform().position().x;
  if (bp.x > x) {
    // No further than the ball's bounds allow: by the player's wall the place is inside it.
    float to = x - kShotBallAhead;
    if (auto* bounds = ballRB->object().get_component<PitchBounds>()) to = bounds->held_x(to);
    ball.set_position({to, bp.y, bp.z});
  }
  ballRB->set_velocity({0, 0, 0});
  ballRB->set_kinematic(true);
}

void EnemyController::shoot() {
  if (!canShootCooldown || !canShoot || strikeTooSoon()) return;
  float angle = kShotAngleStanding;
  if (!canJump) {
    // In the air only a ball behind the bot is shot (low, towards the player's goal); a ball
    // in front is left alone and the shot stays ready.
    if (!(ballRB->transform().position().x > transform().position().x)) return;
    angle = kShotAngleAirborne;
  }
  checkBallPosition();
  canShootCooldown = false;
  ballRB->set_kinematic(false);
  ballRB->add_force(engine::direction(angle + spread(shotSpread)) * shootPower,
                    engine::ForceMode::Force);
  struck();
  engine::play_voice(shotVoice, shotSound);
  strike_trace("shoot");
  start_routine(ShootCooldown(1, shotReadySeconds));
}

// Each strike touches the ball: that also ends the kick-off after a bot goal, in which the lob
// counter leaves the ball alone until the bot has had it. (Only a contact with the bot's body
// ended it, and the bot's header zone mostly heads the throw-in away before it touches the body:
// the lob defence stayed off for eight seconds and more after most of its goals.)
void EnemyController::struck() {
  lastStrikeTick_ = engine::time().ticks();
  startOfMatch = false;
}

// No strike comes sooner after the bot's last one than the level allows: a ball that bobs in
// and out of the zone at the head's rim, or sits on the shoe, was struck five times a second,
// and a ball at the head and the shoe at once was headed and shot (or kicked up) in the same
// frame or a few frames apart, which no one watching can follow.
bool EnemyController::strikeTooSoon() const {
  return lastStrikeTick_ >= 0 &&
         engine::time().ticks() - lastStrikeTick_ < engine::Time::to_ticks(strikeGapSeconds);
}

// A header pushes the ball up and to the left from wherever it is: a ball behind the head or on
// top of it was driven through the head and rebounded off it into the bot's own net (seven to
// ten own goals in 100 matches). Such a ball is left alone; it rolls off the head (no grip).
bool EnemyController::headerWouldHitOwnHead() const {
  engine::Vec3 head = transform().position() + kHeadCentre;
  engine::Vec3 to = ballRB->transform().position() - head;
  float len = to.length();
  if (len < 1e-4f) return true;
  return engine::dot(to * (1 / len), engine::direction(kHeaderAngle)) < kHeaderLeastFacing;
}

void EnemyController::HeadKick() {
  if (strikeTooSoon() || headerWouldHitOwnHead()) return;
  struck();
  ballRB->set_velocity({0, 0, 0});
  ballRB->add_force(engine::direction(kHeaderAngle + spread(headerSpread)) * shootPower,
                    engine::ForceMode::Force);
  engine::play_voice(headerVoice, headerSound);
  strike_trace("header");
}

bool EnemyController::ballRestsOnHead() const {
  if (ballRB->is_kinematic()) return false;
  const engine::Vec3 ball = ballRB->transform().position();
  engine::Vec3 to = ball - (transform().position() + kHeadCentre);
  float len = to.length();
  return len <= kOnHeadReach && to.y >= kOnHeadLeastRise * len;
}

// Whatever else goes on (a goal being cheered, the final whistle, guarding its spot by its own
// wall, even dazed by a stun): a ball the header left on top of the head, or wedged between the
// head and the wall behind it, lay there for seconds. The bot now nods it off forward, as a
// header. (Only its super combo and plain combo, which carry the ball themselves, leave it be.)
void EnemyController::tipOffHead() {
  if (comboTimer || !ballRestsOnHead()) {
    onHeadSinceTick_ = -1;
    return;
  }
  const int64_t now = engine::time().ticks();
  if (onHeadSinceTick_ < 0) onHeadSinceTick_ = now;
  const engine::Vec3 ball = ballRB->transform().position();
  const engine::Vec3 player = PlayerPos ? PlayerPos->transform().position() : engine::Vec3{1e6f, 0, 0};
  // Held there by the player too (its shoe or head on the ball's other side), a nod may not send
  // it forward: by its own goal it squirted out backwards, off the head into the bot's net. There
  // that ball is the player's to free.
  if (transform().position().x > kHeldNoNodFromX &&
      (engine::distance(ball, player + kHeadCentre) <= kOnHeadReach ||
       engine::distance(ball, player + kShoeCentre) <= kShoeReach)) {
    onHeadSinceTick_ = -1;
    return;
  }
  const bool player_near = engine::distance(ball, player + kHeadCentre) <= kPlayerNear;
  const float wait = player_near ? kTipAfterNearPlayerSeconds : kTipAfterSeconds;
  if (now - onHeadSinceTick_ < engine::Time::to_ticks(wait) || strikeTooSoon()) return;
  onHeadSinceTick_ = -1;
  struck();
  const float step = engine::time().fixed_delta_time();
  ballRB->set_velocity({0, 0, 0});
  ballRB->add_force(engine::direction(kTipAngle) * (kTipSpeed * ballRB->mass() / step),
                    engine::ForceMode::Force);
  engine::play_voice(headerVoice, headerSound);
  strike_trace("header");
}

void EnemyController::kickInAir() {
  if (!canKickCooldown || !canShoot || !canJump || strikeTooSoon()) return;
  canKickCooldown = false;
  ballRB->set_velocity({0, 0, 0});
  ballRB->add_force(engine::Vec3{0, 1, 0} * kickPower, engine::ForceMode::Force);
  struck();
  engine::play_voice(kickUpVoice, kickUpSound);
  strike_trace("kickup");
  start_routine(ShootCooldown(2, kickReadySeconds));
}

engine::Routine EnemyController::ShootCooldown(int mode, float time) {
  co_await engine::wait_seconds(time);
  switch (mode) {
    case 1: canShootCooldown = true; break;
    case 2: canKickCooldown = true; break;
    case 3: comboAfterShoot = true; break;
    case 4: comboCooldown = true; break;
    default: break;
  }
}

// --- Super combo ---

void EnemyController::doSuperCombo() { start_routine("comboCor", comboCor()); }

engine::Routine EnemyController::comboCor() {
  const int64_t rise = engine::Time::to_ticks(timers.ComboBallKickTimer);
  const int64_t before = engine::Time::to_ticks(timers.ComboRotationBeforeShootTimer);
  const int64_t after = engine::Time::to_ticks(timers.ComboRotationAfterShootTimer);
  engine::Transform& me = transform();
  engine::Transform& ball = ballRB->transform();

  // Start: ball and bot frozen, the ball put in front of the bot.
  if (FireParticleBallMat)
    FireParticleBallMat->set_float("_HueShift", avatar().ParticleFireHueColor);
  int64_t t = 0;
  comboCooldown = false;
  ballRB->set_kinematic(true);
  enemyRB->set_kinematic(true);
  {
    engine::Vec3 bp = ball.position();
    ball.set_position({me.position().x - kComboBallAhead, bp.y, bp.z});
  }
  ComboParticlePlayer->set_active(true);

  // Rise: each frame both cover that fraction of what is left, so they ease up; a frame in
  // which no game time passed (a pause) covers nothing.
  for (bool moved_on = true; t < rise;) {
    if (moved_on) {
      float f = engine::Time::share(t, rise);
      engine::Vec3 bp = ball.position();
      ball.set_position({bp.x, bp.y + (kComboBallTop - bp.y) * f, bp.z});
      engine::Vec3 mp = me.position();
      me.set_position({mp.x, mp.y + (kComboBotTop - mp.y) * f, mp.z});
    }
    co_await engine::wait_end_of_frame();
    t += engine::time().delta_ticks();
    moved_on = engine::time().delta_ticks() > 0;
  }
  t = 0;

  // Turn back.
  const engine::Quat back_from = engine::Quat::euler(kTurnBackFrom);
  const engine::Quat back_to = engine::Quat::euler(kTurnBackTo);
  while (t < before) {
    me.set_rotation(engine::slerp(back_from, back_to, engine::Time::share(t, before)));
    co_await engine::wait_end_of_frame();
    t += engine::time().delta_ticks();
  }
  t = 0;

  // The shot: the nearer the ball is to the aim point, the steeper it rises (and a few degrees
  // off, drawn: a combo fired from one spot flew one path into the net every time).
  if (auto* bc = ballRB->object().get_component<BallController>()) bc->playComboSound();
  EnemyCombo = true;
  ballRB->set_kinematic(false);
  ComboParticlePlayer->set_active(false);
  ComboParticleBall->set_active(true);
  float d = engine::distance(GoalDirection->transform().position(), ball.position());
  ballRB->add_force(
      engine::direction(kComboAimBase + kComboAimSlope * d + spread(comboSpread)) * kComboShotForce,
      engine::ForceMode::Force);
  strike_trace("combo");
  start_routine("ShakeCamera", ShakeCamera());

  // Follow-through: its first pass jumps straight to its start.
  const engine::Quat follow_from = engine::Quat::euler(kFollowFrom);
  const engine::Quat follow_to = engine::Quat::euler(kFollowTo);
  while (t < after) {
    me.set_rotation(engine::slerp(follow_from, follow_to, engine::Time::share(t, after)));
    co_await engine::wait_end_of_frame();
    t += engine::time().delta_ticks();
  }

  // End: thrown back down, upright again.
  enemyRB->set_kinematic(false);
  enemyRB->add_force({0, -2 * jumpSpeed, 0}, engine::ForceMode::Impulse);
  me.set_local_rotation(engine::Quat::euler(kRestEuler));
  co_await engine::wait_seconds(kComboEndStep);
  MovingDir = random_walk();
  co_await engine::wait_seconds(kComboEndStep);
  start_routine(ShootCooldown(4, comboReadySeconds));
  co_await engine::wait_seconds(kComboEndStep);
  ComboParticleBall->set_active(false);
  comboTimer = false;
  EnemyCombo = false;
}

engine::Routine EnemyController::ShakeCamera() {
  return scenery::shake_main_camera(CameraShakeTimes, timers.CameraShakeTimer);
}

// --- Stun ---

void EnemyController::stun() { start_routine("stunCor", stunCor()); }

engine::Routine EnemyController::stunCor() {
  playSfx(stunSound);
  stunActive = true;
  MovingDir = Direction2Move::none;
  stunParticle->set_active(true);
  setFace(avatar().StunFace);
  engine::trace().emit("stun", {{"who", "bot"}});
  co_await engine::wait_seconds(kStunSeconds);
  setFace(avatar().normal);
  stunParticle->set_active(false);
  MovingDir = random_walk();
  stunActive = false;
  PlayerCombo = false;
}
