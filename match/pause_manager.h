// PauseManager: stops and restarts game time for the pause screen and the tutorial card,
// restarts the Game scene and returns to the menu. On a desktop, Esc or P pauses and resumes,
// Enter or Space dismisses the tutorial card, and losing the window's focus pauses.
#pragma once

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/ui.h"

class GameController;

class PauseManager : public engine::ComponentOf<PauseManager> {
 public:
  float savedTimeScale = 1;
  engine::Ref<engine::Object> pausePlane;  // optional
  engine::ClipPtr buttonClick;
  engine::Ref<engine::UIImage> tutorialPanel;
  engine::Ref<GameController> gc;

  void PauseGame();
  void UnPauseGame();
  void tutorial();
  void tutorialFinished();
  void restart();
  void menu();

  // Whether the game is paused (by the pause control or behind the tutorial card).
  bool paused() const { return paused_; }

  void awake() override;
  void update() override;

 private:
  void playSfx(const engine::ClipPtr& clip);
  bool paused_ = false;
};
