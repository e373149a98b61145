// The bot's body: creation and its avatar, walking, the jump, head tilt and shoe, the faces and
// their timing, the reset before a kick-off, contacts and its sound. What it decides each frame
// is in enemy_logic.cpp; its strikes, super combo and stun in enemy_strikes.cpp.
#include "bot/enemy_controller.h"

#include "engine/engine.h"
#include "match/game_controller.h"

namespace {

constexpr float kStartY = -0.7f;      // kick-off height of both characters
constexpr float kHeadTilt = 15;       // degrees on the hinge spring per walking direction
constexpr float kHitFaceSeconds = 0.3f;
constexpr float kLandingFaceSeconds = 0.2f;
// Rising slower than this, a body held up from below has landed (a take-off leaves at several
// units a second).
constexpr float kLandingRise = 0.5f;
constexpr float kResetSleepThreshold = 0.005f;

}  // namespace

// --- Creation ---

void EnemyController::awake() {
  if (engine::Object* trail = object().find_child("TrailRenderer"))
    trailR = trail->get_component<engine::TrailRenderer>();
  enemyRB = object().get_component<engine::RigidBody>();

  startingPosition = {startingX, kStartY, 0};
  transform().set_position(startingPosition);

  selecetedAvatarIndex = loadIDforAvatar();
  GameController::instace->updateName(2, selecetedAvatarIndex);

  if (engine::engine().platform().draws()) avatar().paint_faces();
  setFace(avatar().normal);
  if (trailR) {
    trailR->colors = avatar().TrailColor;
    trailR->set_enabled(false);
  }
}

int EnemyController::loadIDforAvatar() {
  int n = int(availableAvatars.size());
  int player = engine::settings().get_int(keys::selectedAvatar, 0);
  // The player's character shows the first avatar when the stored index is not in the roster;
  // compare with the avatar it really shows, so that the two sides never wear the same face.
  if (player < 0 || player >= n) player = 0;
  // With fewer than two avatars there is nothing else to draw: the loop below would never end.
  if (n < 2) return 0;
  int drawn;
  do {
    drawn = engine::random().range(0, n);
  } while (drawn == player);
  return drawn;
}

const StatusImage& EnemyController::avatar() const {
  return availableAvatars[size_t(selecetedAvatarIndex)];
}

void EnemyController::setFace(const engine::TexturePtr& face) {
  if (myHead) myHead->material().main_texture = face;
}

// --- Walking ---

void EnemyController::setDirRight() { MovingDir = Direction2Move::right; }

void EnemyController::moveLeft() {
  engine::Transform& t = enemyRB->transform();
  t.set_position(t.position() - engine::Vec3{moveSpeed, 0, 0});
}

void EnemyController::moveRight() {
  engine::Transform& t = enemyRB->transform();
  t.set_position(t.position() + engine::Vec3{moveSpeed, 0, 0});
}

void EnemyController::applyMovingDir() {
  switch (MovingDir) {
    case Direction2Move::right:
      moveRight();
      myShoe->transform().set_local_euler_angles({0, -maxShoeTurn, 180});
      rotateHead(-1);
      break;
    case Direction2Move::left:
      moveLeft();
      myShoe->transform().set_local_euler_angles({0, maxShoeTurn, 180});
      rotateHead(1);
      break;
    case Direction2Move::none:
      myShoe->transform().set_local_euler_angles({0, 0, 180});
      rotateHead(0);
      break;
  }
}

void EnemyController::rotateHead(int _dir) {
  if (!canTurnHead || !myHead) return;
  auto* hinge = myHead->object().get_component<engine::HingeJoint>();
  if (!hinge) return;
  engine::JointSpring spring = hinge->spring();
  spring.target_position = kHeadTilt * float(_dir);
  hinge->set_spring(spring);
}

// --- Jump, landing and contacts ---

void EnemyController::doJump() {
  if (!canJump) return;
  canJump = false;
  if (trailR) trailR->set_enabled(true);
  enemyRB->add_force({0, 2 * jumpSpeed, 0}, engine::ForceMode::Impulse);
  setFace(avatar().jump);
  engine::play_voice(jumpVoice, jumpSound);
  engine::trace().emit("jump", {{"side", "bot"}});
}

void EnemyController::landOnAnything() {
  // A landing on whatever holds it up, not only the pitch: on the ball or the player's head it
  // could otherwise never jump again until it fell off.
  if (!canJump && !endOfMatchFace && !enemyRB->is_kinematic() && enemyRB->is_supported() &&
      enemyRB->velocity().y <= kLandingRise)
    start_routine("changeFaceDown", changeFaceDown());
}

void EnemyController::on_collision_enter(engine::Object& other) {
  if (other.compare_tag("Ball") && startOfMatch) startOfMatch = false;
  // A touch of the turf while rising is the take-off, not a landing: counted as one, it let the
  // next frame's jump go off too, and the two impulses flung the bot up at twice a jump's speed.
  if (other.compare_tag("Field") && !canJump && enemyRB->velocity().y <= kLandingRise)
    start_routine("changeFaceDown", changeFaceDown());
}

// --- Faces ---

engine::Routine EnemyController::changeFaceStatus() {
  if (stunActive) co_return;
  setFace(avatar().hit);
  co_await engine::wait_seconds(kHitFaceSeconds);
  if (endOfMatchFace) co_return;
  if (canJump) {
    if (stunActive) co_return;
    setFace(avatar().normal);
  } else {
    setFace(avatar().jump);
  }
}

engine::Routine EnemyController::changeFaceDown() {
  if (trailR) trailR->set_enabled(false);
  canJump = true;
  if (stunActive || endOfMatchFace) co_return;
  setFace(avatar().down);
  co_await engine::wait_seconds(kLandingFaceSeconds);
  setFace(avatar().normal);
}

void EnemyController::SadFaceChanger() {
  canJump = false;
  endOfMatchFace = true;
  setFace(avatar().sadFace);
}

void EnemyController::HappyFaceChanger() {
  canJump = false;
  endOfMatchFace = true;
  setFace(avatar().happyFace);
}

// --- Kick-off reset ---

void EnemyController::resetPosition() {
  setFace(avatar().normal);
  if (trailR) trailR->set_enabled(false);
  endOfMatchFace = false;
  transform().set_position(startingPosition);
  enemyRB->set_sleep_threshold(kResetSleepThreshold);
  enemyRB->set_velocity({0, 0, 0});
  enemyRB->set_angular_velocity({0, 0, 0});
  canJump = true;
  // The throw-in comes a second after the reset.
  drawKickoffHold(1);
}

// --- Sound ---

void EnemyController::playSfx(const engine::ClipPtr& _clip) {
  auto* source = object().get_component<engine::SoundSource>();
  if (!source) return;
  source->set_clip(_clip);
  if (!source->is_playing()) source->play();
}
