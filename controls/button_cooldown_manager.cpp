// Placeholder bodies; the real ones replace this file.
#include "controls/button_cooldown_manager.h"

void ButtonCooldownManager::start() {}
void ButtonCooldownManager::startCooldownAnim(int mode) {}
void ButtonCooldownManager::stunChainEffect(float time) {}
void ButtonCooldownManager::init() {}
engine::Routine ButtonCooldownManager::ShootCooldown(int mode) { co_return; }
