// EnemyController: the bot. Its body (walking, jumping, head tilt, faces, reset), its decisions
// (a fixed set of rules over positions, flags and its trigger zones) and its strikes, super
// combo and stun.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "match/match_options.h"
#include "player/timers.h"

enum class Direction2Move { left = 0, right = 1, none = 2 };

class EnemyController : public engine::ComponentOf<EnemyController> {
 public:
  Timers timers;
  std::vector<StatusImage> availableAvatars;
  engine::Ref<engine::Renderer> myHead;  // its object also carries the hinge joint
  engine::Ref<engine::Object> myShoe;
  float maxShoeTurn = 20;
  bool canTurnHead = true;
  float startingX = 4.2f;
  float moveSpeed = 30;
  float jumpSpeed = 300;
  float shootPower = 0;
  float kickPower = 0;
  bool canShoot = false;
  bool canCombo = false;
  bool CanSuperCombo = false;
  bool comboTimer = false;
  bool PlayerCombo = false;
  bool PlayerComboStart = false;
  bool EnemyCombo = false;
  bool endOfMatch = false;
  bool startOfMatch = false;
  bool stunActive = false;
  engine::Ref<engine::Object> ballObject;
  engine::Ref<engine::Object> PlayerPos;
  engine::Ref<engine::Object> stunParticle;
  engine::Ref<engine::Object> ComboParticleBall;
  engine::Ref<engine::Object> ComboParticlePlayer;
  engine::Ref<engine::Object> GoalDirection;
  engine::ClipPtr stunSound;
  // The moves' own sounds, each kind on a voice of its own beside the bot's source.
  engine::ClipPtr jumpSound, shotSound, kickUpSound, headerSound;
  engine::SoundSource* jumpVoice = nullptr;
  engine::SoundSource* shotVoice = nullptr;
  engine::SoundSource* kickUpVoice = nullptr;
  engine::SoundSource* headerVoice = nullptr;
  engine::Ref<engine::RigidBody> ballRB;
  engine::MaterialPtr FireParticleBallMat;
  int CameraShakeTimes = 3;
  bool comboAfterShoot = true;
  bool canShootCooldown = true;
  bool canKickCooldown = true;
  bool comboCooldown = true;
  bool canJump = true;
  bool endOfMatchFace = false;
  bool ballIsNotMoving = false;
  int selecetedAvatarIndex = 0;
  engine::Ref<engine::TrailRenderer> trailR;
  engine::Ref<engine::RigidBody> enemyRB;
  engine::Vec3 startingPosition;
  Direction2Move MovingDir = Direction2Move::right;

  // The bot's level (scene data, seconds of game time): how soon each strike is ready again,
  // how soon any strike (shot, header, kick-up) may follow the bot's last one (0: every entry of
  // the ball heads it), and how long a walking direction is kept before the bot may turn round
  // (0: it may turn every frame).
  float shotReadySeconds = 0.2f;
  float kickReadySeconds = 0.5f;
  float afterShotSeconds = 0.5f;
  float comboReadySeconds = 10;
  float strikeGapSeconds = 0;
  float turnHoldSeconds = 0;
  // Variety (scene data; all 0 plays the same way every time): each header's and shot's angle
  // is off its own by up to this many degrees either way; at the opening kick-off and after
  // each throw-in the bot guards a drawn spot between the ball and its goal for a drawn time
  // between the two holds (seconds, or until the ball comes near); and every attackSeconds it draws whether it goes up and
  // presses the ball (at attackChance) instead of waiting for it.
  float headerSpread = 0;
  float shotSpread = 0;
  float comboSpread = 0;  // the same for the super combo's shot
  float kickoffHoldMin = 0;
  float kickoffHoldMax = 0;
  float kickoffSpotMin = 3, kickoffSpotMax = 3;  // where it guards meanwhile (x)
  // The same at the opening whistle, when nobody has touched the ball yet and both gauges are
  // full: whoever reached the dropped ball first used to score from it at once.
  float openingHoldMin = 0, openingHoldMax = 0;
  float openingSpotMin = 3, openingSpotMax = 3;
  float openingNear = 1.5f;
  float attackChance = 0;
  float attackSeconds = 1;
  // Up with the play, it keeps between these two distances on the ball's goal side (drawn).
  float pressGapMin = 0.6f, pressGapMax = 2.6f;
  float lateLevelSeconds = 0;  // level on goals with this little time left, it presses close

  // Body.
  void setDirRight();
  void doJump();
  void resetPosition();
  void SadFaceChanger();
  void HappyFaceChanger();
  engine::Routine changeFaceStatus();
  engine::Routine changeFaceDown();

  // Strikes and specials.
  void shoot();
  void checkBallPosition();
  void HeadKick();
  void kickInAir();
  void stun();

  void awake() override;
  void update() override;
  void on_collision_enter(engine::Object& other) override;

 private:
  int loadIDforAvatar();
  void moveLeft();
  void moveRight();
  void rotateHead(int _dir);
  void playSfx(const engine::ClipPtr& _clip);
  void setFace(const engine::TexturePtr& face);
  const StatusImage& avatar() const;
  void applyMovingDir();
  // Each frame: a landing on whatever holds the bot up (the ball, the player's head).
  void landOnAnything();

  // Decisions.
  void botLogic();
  void checkDirection();
  engine::Routine startCountingBallMovent();
  engine::Routine startCombo();
  engine::Routine moveleftTimes(int times);

  engine::Routine ShootCooldown(int mode, float time);
  void doSuperCombo();
  engine::Routine comboCor();
  engine::Routine stunCor();
  engine::Routine ShakeCamera();

  // Game time (ticks) at which the latest ball-still counter and after-shot timer were started:
  // frames with no game time (paused) start no more of them, as they would all end together.
  int64_t stillCountTick_ = -1;
  int64_t afterShotTick_ = -1;
  int64_t lastStrikeTick_ = -1;       // game time of the last strike, -1 before the first
  void struck();                      // a strike has just touched the ball
  bool strikeTooSoon() const;         // within strikeGapSeconds of the last strike
  Direction2Move heldDir_ = Direction2Move::right;  // the walking direction last seen ...
  int64_t heldSinceTick_ = 0;         // ... and since when
  bool sawReady_ = false;             // gameReady as the last frame saw it ...
  int64_t readyTick_ = 0;             // ... and the game time at which it turned true
  int64_t kickoffHoldUntil_ = -1;     // game time until which it guards ...
  float kickoffSpot_ = 3;             // ... this spot
  float holdNear_ = 1.5f;             // ... unless the ball comes this close
  int64_t attackDrawTick_ = -1;       // game time of the last press-or-wait draw
  bool pressing_ = false;             // it goes up with the play ...
  float pressGap_ = 1;                // ... this far on the ball's goal side
  void drawKickoffHold(float from_now, bool opening = false);
  bool headerWouldHitOwnHead() const;
  // A ball that has come to rest on top of the head (where the header leaves it) is nodded off
  // forward once it has lain there a moment.
  int64_t onHeadSinceTick_ = -1;
  bool ballRestsOnHead() const;
  void tipOffHead();
};
