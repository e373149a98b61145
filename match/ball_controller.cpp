#include "match/ball_controller.h"

#include <charconv>
#include <string>

#include "bot/enemy_controller.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "match/game_controller.h"
#include "match/goal_animation.h"
#include "match/haptics.h"
#include "player/player_controller.h"

namespace {

// The ball's layer while it waits for a kick-off or a throw-in, and in play.
constexpr int kWaitingLayer = 8;
constexpr int kPlayLayer = 0;

constexpr float kThrowAfterPlayerGoal = 210;  // left and down
constexpr float kThrowAfterBotGoal = 330;     // right and down

std::string shortest(float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace

void BallController::awake() {
  gc = GameController::instace;
  ballRB = object().get_component<engine::RigidBody>();
  trail_ = object().get_component_in_children<engine::TrailRenderer>(true);
}

void BallController::start() {
  transform().set_position(ballStartingPosition);
  object().set_layer(kWaitingLayer);
}

void BallController::fixed_update() {
  if (ballShadow) manageBallShadow();
  if (ballSpeedDebug) {
    if (auto* text = ballSpeedDebug->get_component<engine::TextMesh>())
      text->text = "Speed: " + shortest(ballRB->velocity().length());
  }
  engine::Vec3 v = ballRB->velocity();
  // Strictly above the cap: a ball at exactly the cap is left alone.
  if (v.length() > ballMaxSpeed) ballRB->set_velocity(v.normalized() * ballMaxSpeed);
}

void BallController::manageBallShadow() {
  engine::Transform& t = ballShadow->transform();
  t.set_position({transform().position().x, -1.8f, 0.1f});
  t.set_local_scale({1.5f, 0.75f, 0.001f});
}

void BallController::playSfx(const engine::ClipPtr& clip, engine::SoundSource* on) {
  auto* source = on ? on : object().get_component<engine::SoundSource>();
  if (!source) return;
  source->set_clip(clip);
  if (!source->is_playing()) source->play();
}

void BallController::playComboSound() { playSfx(ballCombo, comboVoice); }

// ------------------------------------------------------------------------------- goals

void BallController::on_trigger_enter(engine::Object& other) {
  bool left = other.compare_tag("GoalLeft");
  bool right = other.compare_tag("GoalRight");
  if (!left && !right) return;
  // After the final whistle, and while a reset runs (the ball may roll into either goal in
  // the three seconds after a goal), nothing counts.
  if (gc->gameIsFinished || endOfMatch) return;
  GA->scoredBy = left ? 2 : 1;
  GA->startAnimation();
  playSfx(ballHitGround, goalVoice);
  object().set_layer(kWaitingLayer);
  if (left) {
    PlayerC->SadFaceChanger();
    if (EnemyC) EnemyC->HappyFaceChanger();
    if (Player2C) Player2C->HappyFaceChanger();
    checkEndMatch(2);
    playerWin = false;
    enemyWin = true;
  } else {
    PlayerC->HappyFaceChanger();
    if (EnemyC) EnemyC->SadFaceChanger();
    if (Player2C) Player2C->SadFaceChanger();
    checkEndMatch(1);
    playerWin = true;
    enemyWin = false;
  }
  start_routine(resetBallPosition());
}

void BallController::checkEndMatch(int mode) {
  if (mode == 2)
    gc->EnemyScore += 1;
  else if (mode == 1)
    gc->playerScore += 1;
  else
    return;
  engine::trace().emit("goal",
                       {{"side", mode}, {"player", gc->playerScore}, {"bot", gc->EnemyScore}});
  buzz(1.0f, 120);
  // The score limit is tested here, before the reset starts.
  gc->manageStatus();
}

void BallController::setDirection() {
  if (playerWin && !enemyWin)
    throwAngle_ = kThrowAfterPlayerGoal;
  else if (enemyWin && !playerWin)
    throwAngle_ = kThrowAfterBotGoal;
  else
    return;
  directionBallNewMatch = engine::direction(throwAngle_);
}

engine::Routine BallController::resetBallPosition() {
  endOfMatch = true;
  if (EnemyC) EnemyC->endOfMatch = true;
  object().set_layer(kWaitingLayer);
  setDirection();

  // The ball goes on under physics meanwhile; goals are ignored.
  co_await engine::wait_seconds(3);

  if (trail_) trail_->set_enabled(false);
  transform().set_position(ballStartingPosition);
  PlayerC->resetPosition();
  if (EnemyC) EnemyC->resetPosition();
  if (Player2C) Player2C->resetPosition();
  ballRB->sleep();
  ballRB->set_kinematic(true);

  co_await engine::wait_seconds(1);

  // After the goal that ended the match the ball stays held at its start position for good.
  if (!gc->gameIsFinished) ballRB->set_kinematic(false);
  if (EnemyC) {
    EnemyC->endOfMatch = false;
    EnemyC->MovingDir = Direction2Move::right;
    if (enemyWin && !playerWin) EnemyC->startOfMatch = true;
  }
  ballRB->add_force(directionBallNewMatch * throwSpeed, engine::ForceMode::Force);
  if (!ballRB->is_kinematic()) engine::trace().emit("throwin", {{"angle", throwAngle_}});
  if (trail_) trail_->set_enabled(true);
  endOfMatch = false;
  object().set_layer(kPlayLayer);
}

// ------------------------------------------------------------------------------- heads

void BallController::on_collision_enter(engine::Object& other) {
  bool player = other.compare_tag("PlayerHead");
  bool enemy = other.compare_tag("EnemyHead");
  if (!player && !enemy) return;
  if (!ballHitHead.empty())
    playSfx(ballHitHead[size_t(engine::random().range(0, int(ballHitHead.size())))]);
  // The right-hand head is the bot's, or a second player's.
  if (auto* pc = other.get_component<PlayerController>())
    start_routine(pc->changeFaceStatus());
  else if (auto* ec = enemy ? other.get_component<EnemyController>() : nullptr)
    start_routine(ec->changeFaceStatus());
  createHitGfx();
}

void BallController::createHitGfx() {
  engine::Vec3 at = transform().position() + engine::Vec3{0, -0.4f, -1};
  engine::Object& copy = scene().instantiate(*hitEffect, at, engine::Quat::euler(0, 180, 0));
  copy.set_name("hitGfx");
}
