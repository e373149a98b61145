// The camera shake of a super combo: the main camera rolls towards +1 and -1 degree, `times`
// times each way, a swing of `swing_seconds` of game time each, then back to level. Both
// characters' "ShakeCamera" routines are this one.
#pragma once

#include "engine/routine.h"

namespace scenery {

engine::Routine shake_main_camera(int times, float swing_seconds);

}  // namespace scenery
