// Placeholder bodies; the real ones replace this file.
#include "match/game_controller.h"

engine::Ref<GameController> GameController::instace;
float GameController::startDelay = 3;

void GameController::updateName(int mode, int index) {}
void GameController::setTimeByIndex() {}
void GameController::setScoreByIndex() {}
void GameController::updateMap() {}
void GameController::manageStatus() {}
void GameController::startInit() {}
void GameController::awake() {}
void GameController::update() {}
void GameController::setCameraSizeByScreenResolution() {}
engine::Routine GameController::init() { co_return; }
engine::Routine GameController::startTimer() { co_return; }
void GameController::checkScore() {}
engine::Routine GameController::delayEndOFMatch(float time, int mode) { co_return; }
void GameController::startEndOfGamePanel(int mode) {}
void GameController::playSfx(const engine::ClipPtr& clip) {}
void GameController::traceState() {}
