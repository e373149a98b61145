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
    share_open_ = true;
  }
  lapse();
  refreshShare();
  if (!offered_) return;
  // Behind the pause panel the key does nothing: the replay would start under it.
  if (gc->pauseManager && gc->pauseManager->paused()) return;
  const engine::Input& in = engine::input();
  if (in.key_pressed(engine::Key::R) || in.pad_pressed(engine::PadButton::Back)) request();
}

// The offer lasts while the ball waits to be brought back, and not once the clock has run out
// (the time-up announcement has the screen then) nor under the end panel.
void InstantReplay::lapse() {
  const bool over = inReplay || gc->timeIsUp || !ball->endOfMatch ||
                    (gc->EndOfMatchPanel && gc->EndOfMatchPanel->active_self());
  if (offered_ && over) show(false);
  if (over) share_open_ = false;
}

// SHARE during the wait, once the stretch a link carries has been played; and on the end panel
// after a match with a goal in it.
void InstantReplay::refreshShare() {
  const bool ready = !inReplay && goal_tick_ > 0 && engine::engine().scene_ticks() >= shareEnd();
  const bool during = ready && share_open_;
  if (shareButton && shareButton->active_self() != during) shareButton->set_active(during);
  const bool at_end = ready && endPanel && endPanel->active_self();
  if (endShareButton && endShareButton->active_self() != at_end) endShareButton->set_active(at_end);
}

// Again after the frame's routines: the clock may have run out in this very frame.
void InstantReplay::late_update() {
  if (!gc || !ball) return;
  lapse();
  refreshShare();
}

int64_t InstantReplay::shareEnd() const {
  const int64_t second = int64_t(engine::Time::kTicksPerSecond / engine::Time::kFrameTicks);
  return goal_tick_ + int64_t(secondsAfter * float(second));
}

void InstantReplay::share() {
  const bool shown = (shareButton && shareButton->active_in_hierarchy()) ||
                     (endShareButton && endShareButton->active_in_hierarchy());
  if (shown) engine::engine().share(shareEnd());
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
