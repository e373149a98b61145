// Placeholder bodies; the real ones replace this file.
#include "menu/init_manager.h"

void InitManager::start() {}
engine::Routine InitManager::loadMenu() { co_return; }
