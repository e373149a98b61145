// Placeholder bodies; the real ones replace this file.
#include "player/player_controller.h"

void PlayerController::moveLeft() {}
void PlayerController::moveRight() {}
void PlayerController::SetDirectionLeft() {}
void PlayerController::SetDirectionRight() {}
void PlayerController::UnsetDirection() {}
void PlayerController::JumpPressed() {}
void PlayerController::JumpRealised() {}
void PlayerController::doJump() {}
engine::Routine PlayerController::changeFaceStatus() { co_return; }
engine::Routine PlayerController::changeFaceDown() { co_return; }
void PlayerController::SadFaceChanger() {}
void PlayerController::HappyFaceChanger() {}
void PlayerController::resetPosition() {}
void PlayerController::setKickMode(int mode) {}
void PlayerController::unsetKickMode(int mode) {}
void PlayerController::shoot() {}
void PlayerController::HeadKick() {}
void PlayerController::kickInAir() {}
void PlayerController::setCooldown(int mode) {}
void PlayerController::DoCombo() {}
void PlayerController::stun() {}
void PlayerController::awake() {}
void PlayerController::update() {}
void PlayerController::on_collision_enter(engine::Object& other) {}
void PlayerController::rotateHead(int _dir) {}
void PlayerController::playSfx(const engine::ClipPtr& _clip) {}
void PlayerController::setFace(const engine::TexturePtr& face) {}
const StatusImage& PlayerController::avatar() const { static StatusImage s; return s; }
engine::Routine PlayerController::comboCor() { co_return; }
engine::Routine PlayerController::stunCor() { co_return; }
engine::Routine PlayerController::ShakeCamera() { co_return; }
