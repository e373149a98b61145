// BallController: the ball. Caps its speed and places its shadow each physics step, counts
// goals, and after each goal brings the ball and both characters back and throws the ball in.
// Head contacts give a sound, a hit face and a hit effect.
#pragma once

#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/physics.h"
#include "engine/render.h"

class GameController;
class GoalAnimation;
class PlayerController;
class EnemyController;

class BallController : public engine::ComponentOf<BallController> {
 public:
  std::vector<engine::ClipPtr> ballHitHead;
  engine::ClipPtr ballHitGround;
  engine::ClipPtr ballCombo;
  // Voices of their own for the goal and the combo beside the ball's source (which keeps the
  // head hits), so that a head hit cuts neither; without them both play on the ball's source.
  engine::SoundSource* goalVoice = nullptr;
  engine::SoundSource* comboVoice = nullptr;
  float throwSpeed = 100;
  engine::Vec3 ballStartingPosition;
  engine::Ref<engine::Object> ballSpeedDebug;  // optional, carries a TextMesh
  engine::Ref<engine::Object> ballShadow;      // optional
  engine::Ref<engine::Object> hitEffect;       // template
  engine::Ref<GoalAnimation> GA;
  engine::Ref<PlayerController> PlayerC;
  engine::Ref<EnemyController> EnemyC;     // the bot, or none with two players ...
  engine::Ref<PlayerController> Player2C;  // ... when the right side is a second human
  engine::Ref<GameController> gc;
  static constexpr float kMaxSpeed = 10;
  float ballMaxSpeed = kMaxSpeed;
  bool endOfMatch = false;
  bool playerWin = false;
  bool enemyWin = false;
  engine::Vec3 directionBallNewMatch{0, 0, 0};
  engine::Ref<engine::RigidBody> ballRB;

  void playComboSound();
  engine::Routine resetBallPosition();

  void awake() override;
  void start() override;
  void fixed_update() override;
  void on_trigger_enter(engine::Object& other) override;
  void on_collision_enter(engine::Object& other) override;

 private:
  void manageBallShadow();
  void checkEndMatch(int mode);
  void createHitGfx();
  void setDirection();
  void playSfx(const engine::ClipPtr& clip, engine::SoundSource* on = nullptr);

  engine::Ref<engine::TrailRenderer> trail_;  // the ball's motion trail, found at creation
  float throwAngle_ = 0;                      // degrees of the last throw-in direction
};
