/*
 * Starts a coroutine that suspends for the delay, then switches scene.
 */
#include "menu/init_manager.h"

#include "engine/engine.h"

void InitManager::start() { start_routine(loadMenu()); }

engine::Routine InitManager::loadMenu() {
  co_await engine::wait_seconds(0.5f);
  engine::load_scene("Menu");
}
