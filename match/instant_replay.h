// InstantReplay: after each goal, while the ball waits to be brought back, a replay of the last
// five seconds before it is offered (a control on the screen, R on a desktop, Back on a game
// controller): shown again from the scene's own log at normal speed, then its last two seconds
// at half speed, after which play goes on exactly where it was (engine/rewind.h). The reset's
// timing in game time is untouched: the offer may be ignored, and lapses with the reset.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/component.h"
#include "engine/scene.h"

class GameController;
class BallController;

class InstantReplay : public engine::ComponentOf<InstantReplay> {
 public:
  engine::Ref<GameController> gc;
  engine::Ref<BallController> ball;
  engine::Ref<engine::Object> button;  // shown while the replay is offered
  // SHARE: the goal as a link (engine::Engine::share). Shown from the end of the stretch a
  // replay shows (secondsAfter past the goal) while the ball waits, and on the end panel for
  // the match's last goal. Shown by the match alone, not by whether this machine can share, so
  // that a recorded touch lands on the same control wherever the match is played again.
  engine::Ref<engine::Object> shareButton;
  engine::Ref<engine::Object> endShareButton;  // a child of the end panel
  engine::Ref<engine::Object> endPanel;
  float secondsBefore = 5;    // of play before the goal
  float secondsAfter = 0.5f;  // and after it, to see the ball in the net
  float slowSeconds = 2;      // the last stretch before the goal, again at half speed
  // Puts the replay's badge on the scene built again for each pass (its index).
  std::function<void(engine::Scene&, int)> decorate;

  // Set on the scene built again to show a replay: it offers none of its own (its goal comes
  // round again in the last half second shown).
  bool inReplay = false;

  // Asks for the replay of the last goal; nothing unless one is offered.
  void request();
  bool offered() const { return offered_; }
  // Shares the last goal: its match from the start to secondsAfter past it, as a replay shows
  // it; nothing unless SHARE is shown.
  void share();
  // The scene's tick up to which a link of the last goal runs.
  int64_t shareEnd() const;
  // The tick of the last goal (engine::Engine::scene_ticks), 0 before the first.
  int64_t goalTick() const { return goal_tick_; }

  void update() override;
  void late_update() override;

 private:
  void show(bool on);
  void lapse();
  void refreshShare();
  bool share_open_ = false;  // the wait after the last goal lasts
  int goals_ = 0;
  int64_t goal_tick_ = 0;
  bool offered_ = false;
};
