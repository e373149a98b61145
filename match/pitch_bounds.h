// PitchBounds: keeps an object between the pitch's side walls, and above the turf. Walking and
// placing move the characters and the ball directly, and go on while the game is paused with no
// physics to stop them: without this a character held against a wall walks through it during a
// pause and falls out of the world, and a ball placed in front of a character by the wall starts
// inside it. A ball under a character's shoe or head carries that body's whole weight, and the
// solver, with a body fifty times heavier on top, lets it sink into the turf (seen: half its
// height): the floor line holds it up, so it squeezes out sideways instead. A character lifted
// by the other's super combo (standing on its head) is held under the ceiling, so that it is
// squeezed off sideways rather than through; and a character that turns over in its own super
// combo (its body kinematic) keeps further from the walls, as its turned shoe reaches further out
// than its head.
#pragma once

#include "engine/component.h"

class PitchBounds : public engine::ComponentOf<PitchBounds> {
 public:
  float min_x = -10;
  float max_x = 10;
  float min_y = -1e9f;  // the lowest the object's origin may go; a body held there stops falling
  float max_y = 1e9f;   // the highest it may go
  float turning_inset = 0;  // further in from both walls while its body is kinematic

  // The limits go to the object's body too, which holds them after every physics step: a body
  // landing on the ball by a wall pushed it into the wall within one step (seen: two units), and
  // two characters piled up under the ceiling pressed it half into the ceiling.
  void start() override;
  // Where a placement at x keeps the object inside: the super combo puts the ball a step ahead
  // of its character, which by a wall is inside it.
  float held_x(float x) const { return x < min_x ? min_x : x > max_x ? max_x : x; }
  // Before each physics step (placements made by routines at the end of the last frame) and
  // after each frame's walking.
  void fixed_update() override { keep_inside(); }
  void late_update() override { keep_inside(); }

 private:
  void keep_inside();
};
