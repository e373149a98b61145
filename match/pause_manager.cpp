#include "match/pause_manager.h"

#include "engine/engine.h"
#include "match/game_controller.h"
#include "match/match_options.h"

void PauseManager::awake() {
  engine::time().set_time_scale(1);
  engine::time().set_fixed_delta_time(0.02f);
  if (pausePlane) pausePlane->set_active(false);
}

void PauseManager::update() {
  // Per-frame steps run while paused, so the keys can also resume. Behind the tutorial card
  // Enter or Space (a controller's Start) dismisses it, as its control does; Esc and P do
  // nothing there.
  engine::Input& in = engine::input();
  // On the end panel the match is over: nothing to pause, and a pause panel over it would hide
  // its buttons.
  if (gc && gc->EndOfMatchPanel && gc->EndOfMatchPanel->active_self()) return;
  if (in.focus_lost()) {
    PauseGame();
    return;
  }
  bool tutorial_shown = tutorialPanel && tutorialPanel->object().active_self();
  using engine::PadButton;
  if (tutorial_shown) {
    if (in.key_pressed(engine::Key::Return) || in.key_pressed(engine::Key::Space) ||
        in.pad_pressed(PadButton::Start))
      tutorialFinished();
    return;
  }
  // A game controller's Start pauses and resumes, and B resumes (as "back").
  if (in.key_pressed(engine::Key::Escape) || in.key_pressed(engine::Key::P) ||
      in.pad_pressed(PadButton::Start)) {
    if (paused_)
      UnPauseGame();
    else
      PauseGame();
  } else if (paused_ && in.pad_pressed(PadButton::B) && pausePlane && pausePlane->active_self()) {
    UnPauseGame();
  }
}

void PauseManager::PauseGame() {
  // A second pause would save the time scale of 0 and leave the game stopped after the resume.
  if (paused_) return;
  engine::log().line("Game is Paused...");
  bool dismissed_once = engine::settings().has_key(keys::Tutorial);
  if (dismissed_once) playSfx(buttonClick);
  savedTimeScale = engine::time().time_scale();
  engine::time().set_time_scale(0);
  engine::audio().set_master_volume(0);
  if (pausePlane && dismissed_once) pausePlane->set_active(true);
  paused_ = true;
}

void PauseManager::UnPauseGame() {
  engine::log().line("Unpause");
  if (engine::settings().has_key(keys::Tutorial)) playSfx(buttonClick);
  engine::time().set_time_scale(savedTimeScale);
  engine::audio().set_master_volume(1);
  if (pausePlane) pausePlane->set_active(false);
  paused_ = false;
}

void PauseManager::tutorial() {
  PauseGame();
  tutorialPanel->object().set_active(true);
}

void PauseManager::tutorialFinished() {
  engine::settings().set_int(keys::Tutorial, 1);
  tutorialPanel->object().set_active(false);
  UnPauseGame();
  gc->startInit();
}

void PauseManager::restart() {
  playSfx(buttonClick);
  UnPauseGame();
  engine::load_scene(engine::active_scene_name());
}

void PauseManager::menu() {
  playSfx(buttonClick);
  UnPauseGame();
  engine::load_scene("Menu");
}

void PauseManager::playSfx(const engine::ClipPtr& clip) {
  auto* source = object().get_component<engine::SoundSource>();
  if (!source) return;
  source->set_clip(clip);
  if (!source->is_playing()) source->play();
}
