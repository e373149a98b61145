// Durations of a character's super combo phases and of its camera shake, in seconds of game
// time. All are 0 until the scene sets them.
#pragma once

struct Timers {
  float ComboJumpTimer = 0;  // kept for the scene; nothing reads it
  float ComboBallKickTimer = 0;
  float ComboRotationBeforeShootTimer = 0;
  float ComboRotationAfterShootTimer = 0;
  float CameraShakeTimer = 0;
};
