// PlayerController: the human player's character, a big head on a spring hinge with one shoe.
// Walking, jumping, head tilt and faces; the strikes (shot, header, kick up) with their zones and
// cooldowns; the super combo, the stun and the camera shake.
#pragma once

#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "match/match_options.h"
#include "player/timers.h"

class EnemyController;
class ButtonCooldownManager;

enum class MoveDirecion { Left = 0, Right = 1, None = 2 };

class PlayerController : public engine::ComponentOf<PlayerController> {
 public:
  Timers timers;
  std::vector<StatusImage> availableAvatars;
  engine::Ref<engine::Renderer> myHead;  // its object also carries the hinge joint
  engine::Ref<engine::Object> myShoe;
  float maxShoeTurn = 20;
  bool canTurnHead = true;
  float startingX = -4.2f;
  float moveSpeed = 30;
  float jumpSpeed = 300;
  float shootPower = 0;
  float kickPower = 0;
  engine::Ref<engine::Object> GoalDirection;
  engine::Ref<engine::Object> stunParticle;
  engine::Ref<engine::Object> ComboParticleBall;
  engine::Ref<engine::Object> ComboParticlePlayer;
  engine::ClipPtr stunSound;
  // The moves' own sounds, each kind on a voice of its own beside the character's source.
  engine::ClipPtr jumpSound, shotSound, kickUpSound, headerSound;
  engine::SoundSource* jumpVoice = nullptr;
  engine::SoundSource* shotVoice = nullptr;
  engine::SoundSource* kickUpVoice = nullptr;
  engine::SoundSource* headerVoice = nullptr;
  engine::Ref<engine::RigidBody> ballRB;
  engine::MaterialPtr FireParticleBallMat;
  int CameraShakeTimes = 3;
  engine::Ref<EnemyController> enemyControler;  // the bot, when there is one
  // Which side the character plays: 1 the left (it attacks the right goal), 2 the right, a second
  // human with the same moves mirrored (it attacks the left goal). With two players the other
  // human is `rival` and there is no bot.
  int side = 1;
  engine::Ref<PlayerController> rival;
  engine::Ref<ButtonCooldownManager> ButtonCdlM;
  int indexAvatar = 0;
  engine::Ref<engine::TrailRenderer> trailR;
  engine::Ref<engine::RigidBody> playerRB;
  engine::Vec3 startingPosition;
  MoveDirecion currentMoveDirection = MoveDirecion::None;
  MoveDirecion prevDirection = MoveDirecion::None;
  bool canShoot = false;
  bool canShootCooldown = true;
  bool canKickCooldown = true;
  bool canHeadKickCooldown = true;
  bool canHeadKick = false;
  bool comboCooldown = true;
  bool stunActive = false;
  bool canJump = true;
  bool pressedJump = false;
  bool comboTime = false;
  bool endOfMatchFace = false;
  // The character's super-combo ball is in flight: it stuns the rival it reaches (two players).
  bool comboBallFlying = false;
  // Seconds from any of the character's strikes (shot, header, kick-up) until another may
  // follow (scene data; 0: each strike waits only for its own gauge).
  float strikeGapSeconds = 0;
  // How far towards the goal it attacks (|x|) a shot or the super combo puts the ball ahead of
  // the character at most (scene data: in front of that goal's mouth).
  float ballPlaceMostAhead = 1e9f;

  // Who the trace names for this character: "player", or "player2" on the right.
  const char* traceName() const { return side == 2 ? "player2" : "player"; }

  // Movement and faces.
  void moveLeft();
  void moveRight();
  void SetDirectionLeft();
  void SetDirectionRight();
  void UnsetDirection();
  void JumpPressed();
  void JumpRealised();
  void doJump();
  engine::Routine changeFaceStatus();
  engine::Routine changeFaceDown();
  void SadFaceChanger();
  void HappyFaceChanger();
  void resetPosition();

  // Strikes.
  void setKickMode(int mode);
  void unsetKickMode(int mode);
  void shoot();
  void HeadKick();
  void kickInAir();
  void setCooldown(int mode);

  // Super combo and stun.
  void DoCombo();
  void stun();

  void awake() override;
  void update() override;
  void on_collision_enter(engine::Object& other) override;

  // The avatar the character wears.
  const StatusImage& avatar() const;

 private:
  int64_t lastStrikeTick_ = -1;  // game time of the last strike, -1 before the first
  bool strikeTooSoon() const;
  void struck();
  float placed_x(float x) const;
  void rotateHead(int _dir);
  // +1 on the left, -1 on the right: the way toward the goal it attacks.
  float ahead() const { return side == 2 ? -1.0f : 1.0f; }
  // A strike's angle (degrees from +x upward, as the left side aims it) for this side.
  float aimed(float degrees) const { return side == 2 ? 180 - degrees : degrees; }
  void playSfx(const engine::ClipPtr& _clip);
  void setFace(const engine::TexturePtr& face);
  engine::Routine comboCor();
  engine::Routine stunCor();
  engine::Routine ShakeCamera();
};
