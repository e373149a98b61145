// What the drivers count of the matches played, from what the screen shows: each Game scene's
// end panel, won or lost, and the scores beside it. A replay counts the same way, so that its
// summary matches the recorded run's.
#pragma once

#include <cstdint>

#include "engine/ref.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace app {

class MatchTally {
 public:
  // At the start of every frame.
  void observe(engine::Engine& e);
  // The "summary" trace event, at the end of the run.
  void emit_summary(engine::Engine& e) const;

  int matches = 0, wins = 0, losses = 0, goals_for = 0, goals_against = 0;

 private:
  uint64_t scene_seen_ = 0;
  bool counted_ = false;
  bool had_panel_ = false;  // the scene had an end panel when it was looked at
  engine::Ref<engine::Object> end_panel_, win_panel_, player_score_, enemy_score_;
};

}  // namespace app
