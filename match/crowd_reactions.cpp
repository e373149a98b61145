#include "match/crowd_reactions.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/object.h"
#include "match/game_controller.h"

namespace {
constexpr int kWaitingLayer = 8;  // the ball's layer while it waits after a goal
}

void CrowdReactions::awake() { ball_ = object().get_component<engine::RigidBody>(); }

void CrowdReactions::react(const engine::ClipPtr& clip) {
  double now = engine::time().time();
  if (now - lastReaction_ < quietSeconds) return;
  lastReaction_ = now;
  engine::play_voice(voice, clip);
}

void CrowdReactions::fixed_update() {
  if (!ball_) return;
  GameController* gc = GameController::instace.get();
  // A goal (the ball waits on its own layer), a kick-off or the end: no chance is open.
  if (!gc || !gc->gameReady || gc->gameIsFinished || object().layer() == kWaitingLayer) {
    chanceSide_ = 0;
    lastVelocity_ = {};
    return;
  }
  engine::Vec3 p = transform().position(), v = ball_->velocity();
  int side = p.x < 0 ? -1 : 1;
  bool near = std::fabs(p.x) > mouthX - nearBy;
  if (near && v.x * float(side) > comingIn) chanceSide_ = side;
  if (chanceSide_ != 0) {
    const float s = float(chanceSide_);
    bool away = v.x * s < -1.0f || p.x * s < mouthX - 2.5f * nearBy;
    if (away) {
      react(nearMiss);
      chanceSide_ = 0;
    }
  }
  lastVelocity_ = v;
}

void CrowdReactions::on_collision_enter(engine::Object& other) {
  int defends = other.compare_tag("PlayerHead") ? -1 : other.compare_tag("EnemyHead") ? 1 : 0;
  if (defends == 0 || !ball_) return;
  GameController* gc = GameController::instace.get();
  if (!gc || !gc->gameReady || gc->gameIsFinished) return;
  const float s = float(defends);
  // On its way in, in the defending half's last stretch.
  if (transform().position().x * s > mouthX - savedFrom && lastVelocity_.x * s > comingIn) {
    react(save);
    chanceSide_ = 0;
  }
}
