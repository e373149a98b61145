// GoalImpact: a goal felt on the pitch. The net it went into shakes (its picture wobbles and
// settles) and the camera punches in a little and back. Purely a look: no body, no collider.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

class GoalImpact : public engine::ComponentOf<GoalImpact> {
 public:
  engine::Ref<engine::Object> leftGoal, rightGoal;  // the goals' pictures
  float shake = 0.07f;        // of the picture's width, at the start
  float shakeSeconds = 0.7f;
  float shakeHz = 9;
  float punch = 0.035f;       // the view narrows by this share and comes back
  float punchSeconds = 0.28f;

  // A goal of `side` (1: the player's, into the right goal; 2: the bot's, into the left).
  void hit(int side);
  void late_update() override;
  void on_destroy() override;

 private:
  void settle();
  engine::Ref<engine::Object> net_;
  engine::Vec3 netScale_{1, 1, 1};
  float t_ = -1;
  float applied_ = 1;  // the camera's size is its own times this
};
