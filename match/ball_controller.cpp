// Placeholder bodies; the real ones replace this file.
#include "match/ball_controller.h"

void BallController::playComboSound() {}
engine::Routine BallController::resetBallPosition() { co_return; }
void BallController::awake() {}
void BallController::start() {}
void BallController::fixed_update() {}
void BallController::on_trigger_enter(engine::Object& other) {}
void BallController::on_collision_enter(engine::Object& other) {}
void BallController::manageBallShadow() {}
void BallController::checkEndMatch(int mode) {}
void BallController::createHitGfx() {}
void BallController::setDirection() {}
void BallController::playSfx(const engine::ClipPtr& clip) {}
