// CrowdReactions: the crowd groans at a near miss and applauds a save. It sits on the ball and
// only listens: a ball that came at a goal mouth fast and went away again without a goal (off
// the bar, the post, the net above, or past it) is a near miss; a head of the defending side
// meeting a ball on its way into that side's goal is a save. Nothing of the match changes.
#pragma once

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/physics.h"

class CrowdReactions : public engine::ComponentOf<CrowdReactions> {
 public:
  engine::ClipPtr nearMiss, save;
  engine::SoundSource* voice = nullptr;
  float mouthX = 8.6f;       // |x| of the goal mouths
  float nearBy = 1.6f;       // a ball this close to a mouth, coming in, is a chance
  float comingIn = 2.5f;     // units a second toward the goal that make it one
  float savedFrom = 4.0f;    // a save is made within this of the defended mouth
  float quietSeconds = 3.0f; // the crowd reacts at most once in this long

  void awake() override;
  void fixed_update() override;
  void on_collision_enter(engine::Object& other) override;

 private:
  void react(const engine::ClipPtr& clip);
  engine::RigidBody* ball_ = nullptr;
  engine::Vec3 lastVelocity_;
  int chanceSide_ = 0;  // -1 the player's goal, +1 the bot's, 0 none
  double lastReaction_ = -1e9;
};
