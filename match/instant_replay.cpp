#include "match/instant_replay.h"

#include <algorithm>

#include "engine/engine.h"
#include "match/ball_controller.h"
#include "match/game_controller.h"
#include "match/pause_manager.h"

void InstantReplay::show(bool on) {
  offered_ = on;
  if (button && button->active_self() != on) button->set_active(on);
}

void InstantReplay::update() {
  if (!gc || !ball) return;
  const int goals = gc->playerScore + gc->EnemyScore;
  if (goals > goals_) {
    goals_ = goals;
    goal_tick_ = engine::engine().scene_ticks();
    show(true);
  }
  lapse();
  if (!offered_) return;
  // Behind the pause panel the key does nothing: the replay would start under it.
  if (gc->pauseManager && gc->pauseManager->paused()) return;
  const engine::Input& in = engine::input();
  if (in.key_pressed(engine::Key::R) || in.pad_pressed(engine::PadButton::Back)) request();
}

// The offer lasts while the ball waits to be brought back, and not once the clock has run out
// (the time-up announcement has the screen then) nor under the end panel.
void InstantReplay::lapse() {
  if (offered_ && (inReplay || gc->timeIsUp || !ball->endOfMatch ||
                   (gc->EndOfMatchPanel && gc->EndOfMatchPanel->active_self())))
    show(false);
}

// Again after the frame's routines: the clock may have run out in this very frame.
void InstantReplay::late_update() {
  if (gc && ball) lapse();
}

void InstantReplay::request() {
  if (!offered_) return;
  show(false);
  engine::Engine& e = engine::engine();
  const int64_t now = e.scene_ticks();
  const int64_t second = int64_t(engine::Time::kTicksPerSecond / engine::Time::kFrameTicks);
  const int64_t from = std::max<int64_t>(1, goal_tick_ - int64_t(secondsBefore * float(second)));
  const int64_t to = std::min(now, goal_tick_ + int64_t(secondsAfter * float(second)));
  const int64_t slow = std::max(from, goal_tick_ - int64_t(slowSeconds * float(second)));
  engine::ReplayRequest r;
  r.passes = {{from, to, 1.0f}, {slow, to, 0.5f}};
  r.first = from;
  r.last = goal_tick_;
  r.decorate = decorate;
  // Refused while the scene is itself being run again for a replay: the same press then only
  // takes the offer away, as it did in play.
  e.request_replay(std::move(r));
}
