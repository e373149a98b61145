// GoalAnimation: the on-screen announcements of a goal (the goal word letter by letter, or one
// picture) and of the end of the clock, and a pulse of one side's score background.
#pragma once

#include <functional>
#include <vector>

#include "engine/component.h"

class GoalAnimation : public engine::ComponentOf<GoalAnimation> {
 public:
  engine::Ref<engine::Object> GoalPanel;
  engine::Ref<engine::Object> GoalPanelPicture;
  engine::Ref<engine::Object> TimeUpPanel;  // its parent is shown and hidden with it
  std::vector<engine::Ref<engine::Object>> GoalLetters;
  engine::Ref<engine::Object> playerScoreBG, enemyScoreBG;
  float lettersSpeedSpawner = 0.2f;
  float scaleAnimationSpeed = 500;
  float scaleTimes = 0.2f;
  bool PlayWholePictureInsteadOfLetters = false;
  // The side whose goal the next announcement is for (1 the player's, 2 the bot's), set by the
  // ball; each of `onGoal` hears it as the announcement starts (to dress a goal scored apart
  // from one conceded, to shake the net).
  int scoredBy = 1;
  std::vector<std::function<void(int)>> onGoal;

  void startAnimation();
  void startTimeUpAnimation();
  void startScoreAnimation(int mode);
  void restartPositions();

 private:
  engine::Routine GoalAnimationR();
  engine::Routine GoalAnimationWithPicture();
  engine::Routine TimeUpAnimation();
  engine::Routine scoreAnimation(int mode);
  float stepWait() const;
  void clearGoal();
  void clearTimeUp();
};
