// The game clock. Time is kept in integer ticks (600000 a second) so that it never drifts:
// a frame is exactly 10000 ticks (1/60 s), a physics step 12000 (0.02 s), and 0.1 s after a
// frame is exactly 6 frames later.
#pragma once

#include <cstdint>

namespace engine {

class Time {
 public:
  static constexpr int64_t kTicksPerSecond = 600000;
  static constexpr int64_t kFrameTicks = kTicksPerSecond / 60;

  static int64_t to_ticks(double seconds);
  static double to_seconds(int64_t ticks) { return double(ticks) / kTicksPerSecond; }
  // How far `ticks` is through a span of `total` ticks, 0..1; a span of 0 or less is over at once.
  // Phases counted in whole ticks last the same number of frames every time (a float sum of
  // 1/60 drifts).
  static float share(int64_t ticks, int64_t total) {
    if (total <= 0) return 1;
    float f = float(double(ticks) / double(total));
    return f < 0 ? 0 : (f > 1 ? 1 : f);
  }

  // Game time that this frame lasts: the frame's real length times the time scale.
  float delta_time() const { return float(to_seconds(delta_ticks_)); }
  float unscaled_delta_time() const { return float(to_seconds(unscaled_delta_ticks_)); }
  float time_scale() const { return time_scale_; }
  // Takes effect from the next frame.
  void set_time_scale(float scale) { time_scale_ = scale < 0 ? 0 : scale; }
  float fixed_delta_time() const { return float(to_seconds(fixed_step_ticks_)); }
  void set_fixed_delta_time(float seconds);

  // Game seconds since the engine started, and since the active scene was loaded.
  double time() const { return to_seconds(ticks_); }
  double scene_time() const { return to_seconds(ticks_ - scene_start_ticks_); }
  double unscaled_time() const { return to_seconds(unscaled_ticks_); }
  // Frames since the program started, 0 before the first: each is one simulation tick of
  // 1/60 s (a drawn frame in a window may run none, one or several of them).
  int64_t frame() const { return frame_; }

  int64_t ticks() const { return ticks_; }
  int64_t unscaled_ticks() const { return unscaled_ticks_; }
  int64_t delta_ticks() const { return delta_ticks_; }
  int64_t fixed_step_ticks() const { return fixed_step_ticks_; }

  // Engine side.
  // Starts the next frame, lasting `unscaled_ticks` of real time.
  void begin_frame(int64_t unscaled_ticks = kFrameTicks);
  // Number of physics steps that this frame's game time has made due.
  int take_physics_steps();
  void mark_scene_load() { scene_start_ticks_ = ticks_; }
  // Game time owed to the physics (less than a step): where the steps fall among the ticks.
  int64_t physics_backlog() const { return physics_accumulator_; }
  void set_physics_backlog(int64_t ticks) { physics_accumulator_ = ticks < 0 ? 0 : ticks; }

 private:
  int64_t frame_ = 0;
  int64_t ticks_ = 0;
  int64_t unscaled_ticks_ = 0;
  int64_t delta_ticks_ = 0;
  int64_t unscaled_delta_ticks_ = 0;
  int64_t scene_start_ticks_ = 0;
  int64_t fixed_step_ticks_ = kTicksPerSecond / 50;
  int64_t physics_accumulator_ = 0;
  double scale_remainder_ = 0;
  float time_scale_ = 1;
};

}  // namespace engine
