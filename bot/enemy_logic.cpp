// The bot's decisions: each frame a walking direction chosen from a few x positions and flags,
// then, unless something keeps it busy, the armed combo or the shot. The zones (trigger volumes
// with TriggerManagerBot) arm those actions or react at once.
#include "bot/enemy_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "match/game_controller.h"

namespace {

// Ball-still check: a signed x velocity (a ball rolling left passes too) and an exact 0 in y.
constexpr float kStillMaxVelocityX = 0.02f;
constexpr float kStillSeconds = 0.5f;

constexpr float kAheadMargin = 2;     // ahead of the player: more than this beyond its x
constexpr float kOwnHalfLine = 0;     // the retreat rule applies only left of this
constexpr float kDeepForwardX = -2;
constexpr float kOwnGoalLine = 6;     // turn back out past this; retreat up to it
constexpr float kPlainComboMaxX = 4;
constexpr float kSuperComboMinX = -4;
// Guarding at a kick-off ends early for a ball this close; on its spot within this.
constexpr float kHoldNear = 1.5f;
constexpr float kSpotSlack = 0.15f;
// A ball this close to above the bot's root in x, and this high above it, is on its head.
constexpr float kOnHeadHalfWidth = 0.6f;
constexpr float kOnHeadAbove = 1.0f;
constexpr float kPressDeepest = 6.8f;

constexpr float kPlainComboWait = 1;  // seconds, each of the two phases
constexpr int kPlainComboMinSteps = 8;
constexpr int kPlainComboMaxSteps = 12;  // both ends included

}  // namespace

void EnemyController::update() {
  // While the game stands still (the pause, the tutorial card) the bot neither decides nor
  // walks: walking is a direct step, and it went on behind the pause plane onto a ball at rest.
  if (engine::time().time_scale() == 0) return;
  landOnAnything();
  tipOffHead();
  engine::Vec3 v = ballRB->velocity();
  if (v.x <= kStillMaxVelocityX && v.y == 0) {
    // One counter a frame; the first to run out marks the ball as still. A moving frame stops
    // them all, so only an unbroken half second of stillness counts. While the game stands
    // still (paused, or behind the tutorial card) a frame adds nothing: a counter started at
    // the same moment ends with the one already running, and they would pile up for as long
    // as the pause lasts.
    int64_t now = engine::time().ticks();
    if (now != stillCountTick_ || running_routines("startCountingBallMovent") == 0) {
      stillCountTick_ = now;
      start_routine("startCountingBallMovent", startCountingBallMovent());
    }
  } else {
    stop_routines("startCountingBallMovent");
    ballIsNotMoving = false;
  }
  botLogic();
}

engine::Routine EnemyController::startCountingBallMovent() {
  co_await engine::wait_seconds(kStillSeconds);
  ballIsNotMoving = true;
}

void EnemyController::botLogic() {
  checkDirection();
  if (!GameController::instace->gameReady) return;
  // From the final whistle on nobody walks.
  if (!GameController::instace->gameIsFinished) applyMovingDir();

  float x = transform().position().x;
  if (PlayerCombo || comboTimer || PlayerComboStart || endOfMatch || stunActive) {
    if (PlayerComboStart && !stunActive)
      // Fall back towards the own goal while the player's super combo runs, then wait there.
      MovingDir = x <= kOwnGoalLine ? Direction2Move::right : Direction2Move::none;
    else if (endOfMatch || stunActive)
      MovingDir = Direction2Move::none;
    return;
  }

  if (canCombo && canJump && x > PlayerPos->transform().position().x + kAheadMargin &&
      comboAfterShoot && x < kPlainComboMaxX) {
    comboTimer = true;
    MovingDir = Direction2Move::none;
    canCombo = false;
    start_routine("startCombo", startCombo());
    return;
  }

  if (CanSuperCombo && canJump && comboCooldown && canShoot && x > kSuperComboMinX &&
      !PlayerComboStart) {
    MovingDir = Direction2Move::none;
    CanSuperCombo = false;
    comboTimer = true;
    doSuperCombo();
    return;
  }

  if (!comboTimer && canShoot) {
    shoot();
    comboAfterShoot = false;
    // One timer per moment of game time, as for the ball-still counter.
    int64_t now = engine::time().ticks();
    if (now != afterShotTick_) {
      afterShotTick_ = now;
      start_routine(ShootCooldown(3, afterShotSeconds));
    }
  }
}

void EnemyController::checkDirection() {
  // How long the present walking direction has held, whoever set it.
  const int64_t now = engine::time().ticks();
  if (MovingDir != heldDir_) {
    heldDir_ = MovingDir;
    heldSinceTick_ = now;
  }
  // The opening whistle: the bot first keeps its goal a while (after a goal, resetPosition
  // draws the same for the throw-in).
  GameController& gc = *GameController::instace;
  if (gc.gameReady && !sawReady_) {
    drawKickoffHold(0, true);
    readyTick_ = now;
  }
  sawReady_ = gc.gameReady;
  if (comboTimer || PlayerCombo || stunActive || PlayerComboStart || endOfMatch) return;
  float x = transform().position().x;
  float ball_x = ballObject->transform().position().x;
  float player_x = PlayerPos->transform().position().x;
  // Standing still under a ball on its head would hold it up there: where a rule below says
  // stand, the bot steps back instead, and the ball rolls off its face.
  const engine::Vec3 ball_at = ballObject->transform().position();
  const bool ball_on_head = std::fabs(ball_at.x - x) < kOnHeadHalfWidth &&
                            ball_at.y > transform().position().y + kOnHeadAbove;
  const Direction2Move stand = ball_on_head ? Direction2Move::right : Direction2Move::none;
  if (kickoffHoldUntil_ >= 0) {
    // Guarding: on its spot between the ball and its goal until its time is up, or the ball
    // comes near it or gets past it.
    if (now < kickoffHoldUntil_ && x - ball_x > holdNear_) {
      MovingDir = x > kickoffSpot_ + kSpotSlack   ? Direction2Move::left
                  : x < kickoffSpot_ - kSpotSlack ? Direction2Move::right
                                                  : stand;
      return;
    }
    kickoffHoldUntil_ = -1;
    if (MovingDir == Direction2Move::none) MovingDir = Direction2Move::left;
  }
  // Whether it goes up at the ball for the next while, or waits for it.
  if (attackChance > 0 &&
      (attackDrawTick_ < 0 || now - attackDrawTick_ >= engine::Time::to_ticks(attackSeconds))) {
    attackDrawTick_ = now;
    pressing_ = engine::random().value() < attackChance;
    if (pressing_)
      pressGap_ = pressGapMin + (pressGapMax - pressGapMin) * engine::random().value();
    // Level on goals near the end: it goes for the win, close up on the ball.
    const float left = float(gc.timeSeconds - engine::Time::to_seconds(now - readyTick_));
    if (sawReady_ && gc.playerScore == gc.EnemyScore && left < lateLevelSeconds) {
      pressing_ = true;
      pressGap_ = pressGapMin;
    }
  }
  Direction2Move dir = MovingDir;
  if (ball_x > x) {
    // The ball is between the bot and its own goal: get back behind it.
    dir = Direction2Move::right;
  } else if (pressing_) {
    // Up with the play: it keeps a drawn distance on the ball's goal side, wherever the ball is
    // (close, it presses; farther, it holds a line that still covers its goal).
    // Never deeper than kPressDeepest: by its own goal it meets the ball (a line 2.6 behind a
    // ball at 6 had it back into its net, the ball left to the player).
    float line = std::min(ball_x + pressGap_, std::max(kPressDeepest, ball_x + pressGapMin));
    dir = x > line + kSpotSlack   ? Direction2Move::left
          : x < line - kSpotSlack ? Direction2Move::right
                                  : stand;
  } else if (x < player_x + kAheadMargin && x < kOwnHalfLine && !ballIsNotMoving) {
    // Level with or behind the player in the left half while the ball moves: fall back.
    dir = Direction2Move::right;
  } else if (x < kDeepForwardX) {
    dir = ballIsNotMoving ? Direction2Move::left : Direction2Move::right;
  } else if (ballIsNotMoving || x > kOwnGoalLine) {
    dir = Direction2Move::left;
  }
  // Otherwise it keeps walking the way it last went.

  // A turn round waits until the way it goes has held a while: a ball that sits right above
  // the bot (on its head) would otherwise swap the rules' answer every frame, and the bot would
  // shuffle to and fro beneath it, holding it up there.
  bool reverses = (dir == Direction2Move::left && MovingDir == Direction2Move::right) ||
                  (dir == Direction2Move::right && MovingDir == Direction2Move::left);
  if (reverses && now - heldSinceTick_ < engine::Time::to_ticks(turnHoldSeconds)) return;
  MovingDir = dir;
}

void EnemyController::drawKickoffHold(float from_now, bool opening) {
  const float hold_min = opening ? openingHoldMin : kickoffHoldMin;
  const float hold_max = opening ? openingHoldMax : kickoffHoldMax;
  const float spot_min = opening ? openingSpotMin : kickoffSpotMin;
  const float spot_max = opening ? openingSpotMax : kickoffSpotMax;
  if (hold_max <= 0) return;
  pressing_ = false;
  float hold = hold_min + (hold_max - hold_min) * engine::random().value();
  kickoffSpot_ = spot_min + (spot_max - spot_min) * engine::random().value();
  holdNear_ = opening ? openingNear : kHoldNear;
  kickoffHoldUntil_ = engine::time().ticks() + engine::Time::to_ticks(from_now + hold);
}

// --- The plain combo: kick the ball up, then jump into it while stepping forward ---

engine::Routine EnemyController::startCombo() {
  checkBallPosition();
  ballRB->set_kinematic(false);
  kickInAir();
  co_await engine::wait_seconds(kPlainComboWait);

  doJump();
  start_routine(
      moveleftTimes(engine::random().range(kPlainComboMinSteps, kPlainComboMaxSteps + 1)));
  co_await engine::wait_seconds(kPlainComboWait);

  comboTimer = false;
  MovingDir = Direction2Move::right;
}

engine::Routine EnemyController::moveleftTimes(int times) {
  for (int i = 0; i < times;) {
    // A step each frame of running game: none while the game stands still (the steps wait for
    // it) and none from the final whistle on.
    if (engine::time().time_scale() > 0) {
      if (!GameController::instace->gameIsFinished) moveLeft();
      ++i;
    }
    // As long as the last frame: the next frame, even while paused.
    co_await engine::wait_seconds(engine::time().delta_time());
  }
}
