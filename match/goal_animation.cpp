// Placeholder bodies; the real ones replace this file.
#include "match/goal_animation.h"

void GoalAnimation::startAnimation() {}
void GoalAnimation::startTimeUpAnimation() {}
void GoalAnimation::startScoreAnimation(int mode) {}
void GoalAnimation::restartPositions() {}
engine::Routine GoalAnimation::GoalAnimationR() { co_return; }
engine::Routine GoalAnimation::GoalAnimationWithPicture() { co_return; }
engine::Routine GoalAnimation::TimeUpAnimation() { co_return; }
engine::Routine GoalAnimation::scoreAnimation(int mode) { co_return; }
float GoalAnimation::stepWait() const { return 0; }
