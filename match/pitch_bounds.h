// PitchBounds: keeps an object between the pitch's side walls. Walking and placing move the
// characters and the ball directly, and go on while the game is paused with no physics to stop
// them: without this a character held against a wall walks through it during a pause and falls
// out of the world, and a ball placed in front of a character by the wall starts inside it.
#pragma once

#include "engine/component.h"

class PitchBounds : public engine::ComponentOf<PitchBounds> {
 public:
  float min_x = -10;
  float max_x = 10;

  // Before each physics step (placements made by routines at the end of the last frame) and
  // after each frame's walking.
  void fixed_update() override { keep_inside(); }
  void late_update() override { keep_inside(); }

 private:
  void keep_inside();
};
