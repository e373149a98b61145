// guiStartLoad: the HUD slide-in at kick-off, five groups growing into place one after another.
#pragma once

#include "engine/component.h"

class guiStartLoad : public engine::ComponentOf<guiStartLoad> {
 public:
  float TimerTimer = 0.5f;
  float BackgroundTimer = 1;
  float AvatarTimer = 0.5f;
  float ScoreTimer = 0.5f;
  float NameTimer = 0.5f;
  engine::Ref<engine::Object> Timer;
  engine::Ref<engine::Object> BackGroundGui;
  engine::Ref<engine::Object> PlayerAvatar, EnemyAvatar;
  engine::Ref<engine::Object> PlayerScore, EnemyScore;
  engine::Ref<engine::Object> PlayerName, EnemyName;

  void startAnimationGUI();

 private:
  engine::Routine startAnim();
};
