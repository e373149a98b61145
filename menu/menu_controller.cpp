// Placeholder bodies; the real ones replace this file.
#include "menu/menu_controller.h"

void MenuController::next(int mode) {}
void MenuController::prev(int mode) {}
void MenuController::start(engine::Object& btn) {}
void MenuController::PlaySplashScreeBtn(int mode) {}
void MenuController::awake() {}
void MenuController::start() {}
void MenuController::update() {}
void MenuController::init() {}
void MenuController::changeItemIndex(int _inc, int mode) {}
void MenuController::changeAvatar(int _inc) {}
engine::Routine MenuController::enableTapping() { co_return; }
engine::Routine MenuController::animateButton(engine::Ref<engine::Object> _btn) { co_return; }
engine::Routine MenuController::loadScene(std::string scene) { co_return; }
void MenuController::playSfx(const engine::ClipPtr& _clip) {}
