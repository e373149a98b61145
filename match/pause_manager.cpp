// Placeholder bodies; the real ones replace this file.
#include "match/pause_manager.h"

void PauseManager::PauseGame() {}
void PauseManager::UnPauseGame() {}
void PauseManager::tutorial() {}
void PauseManager::tutorialFinished() {}
void PauseManager::restart() {}
void PauseManager::menu() {}
void PauseManager::awake() {}
void PauseManager::update() {}
void PauseManager::playSfx(const engine::ClipPtr& clip) {}
