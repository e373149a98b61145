// Placeholder bodies; the real ones replace this file.
#include "bot/enemy_controller.h"

void EnemyController::setDirRight() {}
void EnemyController::doJump() {}
void EnemyController::resetPosition() {}
void EnemyController::SadFaceChanger() {}
void EnemyController::HappyFaceChanger() {}
engine::Routine EnemyController::changeFaceStatus() { co_return; }
engine::Routine EnemyController::changeFaceDown() { co_return; }
void EnemyController::shoot() {}
void EnemyController::checkBallPosition() {}
void EnemyController::HeadKick() {}
void EnemyController::kickInAir() {}
void EnemyController::stun() {}
void EnemyController::awake() {}
void EnemyController::update() {}
void EnemyController::on_collision_enter(engine::Object& other) {}
int EnemyController::loadIDforAvatar() { return 0; }
void EnemyController::moveLeft() {}
void EnemyController::moveRight() {}
void EnemyController::rotateHead(int _dir) {}
void EnemyController::playSfx(const engine::ClipPtr& _clip) {}
void EnemyController::setFace(const engine::TexturePtr& face) {}
const StatusImage& EnemyController::avatar() const { static StatusImage s; return s; }
void EnemyController::applyMovingDir() {}
void EnemyController::botLogic() {}
void EnemyController::checkDirection() {}
engine::Routine EnemyController::startCountingBallMovent() { co_return; }
engine::Routine EnemyController::startCombo() { co_return; }
engine::Routine EnemyController::moveleftTimes(int times) { co_return; }
engine::Routine EnemyController::ShootCooldown(int mode, float time) { co_return; }
void EnemyController::doSuperCombo() {}
engine::Routine EnemyController::comboCor() { co_return; }
engine::Routine EnemyController::stunCor() { co_return; }
engine::Routine EnemyController::ShakeCamera() { co_return; }
