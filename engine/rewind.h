// Instant replays by running a scene again: how the active scene stood when it loaded (its clock,
// the random generator, the stored settings, what was held) and what every tick of it took up
// since. The simulation is deterministic given those, so the scene can be built again from its
// start and run to any tick it has passed, and comes out the same, frame for frame.
//
// Timed routines are coroutines and cannot be copied, so this is the one way back to an earlier
// moment: build the scene again and run it forward, quickly, with no drawing, no sound, no trace
// and the stored settings in a scratch copy; show the ticks asked for; then build it once more
// and run it to the tick the replay was asked at, so that play goes on exactly where it was.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input.h"
#include "engine/math.h"
#include "engine/random.h"
#include "engine/time.h"

namespace engine {

class Scene;

struct SceneStart {
  std::string name;
  Time time;  // the clock as the scene loaded (time.frame(): the tick before its first)
  Random::State random;
  std::vector<std::pair<std::string, int>> settings;
  Input::Held held;
  Vec2 frame_size;
};

class SceneLog {
 public:
  void begin(SceneStart start);
  // What tick `tick` (1 for the scene's first) took up; nothing is kept for a quiet tick.
  void add(int64_t tick, InputFrame frame);
  void mark_resized() { resized_ = true; }

  const SceneStart& start() const { return start_; }
  // The scene's frame size changed since it loaded: its pointer events no longer say where they
  // would land, and it cannot be run again.
  bool resized() const { return resized_; }
  // The ticks that took up something, in order.
  const std::vector<std::pair<int64_t, InputFrame>>& ticks() const { return ticks_; }
  // The input of tick `tick`, or null. Fastest when asked tick after tick.
  const InputFrame* at(int64_t tick) const;

 private:
  SceneStart start_;
  std::vector<std::pair<int64_t, InputFrame>> ticks_;
  mutable size_t cursor_ = 0;
  bool resized_ = false;
};

// A replay: one or more passes over ticks of the active scene (ticks counted from its load, the
// first being 1), each shown at its speed, then the scene brought back to where it was.
struct ReplayRequest {
  struct Pass {
    int64_t from = 1, to = 1;  // the ticks shown, both included
    float speed = 1;           // 0.5: half speed (in real time; headless shows a tick a frame)
  };
  std::vector<Pass> passes;
  // Called on the scene built again for each pass, before its first tick is shown (to put a
  // "replay" badge over it): the pass's index.
  std::function<void(Scene&, int)> decorate;
  // The ticks the replay is of, for its trace line.
  int64_t first = 1, last = 1;
};

}  // namespace engine
