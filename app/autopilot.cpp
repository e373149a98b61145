// The autopilot: plays the human side like a decent player, through the on-screen controls
// only. It looks at what a player sees (where the ball and the two heads are, how the ball
// moves, whether the super combo's gauge is full, which panel is up) and answers with fingers:
// one on the movement pad, one on the action buttons.
#include "app/autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/ui.h"

namespace app {

namespace {

// Names of the controls and panels of the Game scene that the autopilot uses.
constexpr const char* kDismiss = "TutorialDismiss";
constexpr const char* kEndPanel = "EndOfMatchPanel";
constexpr const char* kWinPanel = "WinPanel";
constexpr const char* kRestart = "EndRestart";
constexpr const char* kPad = "JoystickArea";
constexpr const char* kComboGauge = "ComboGauge";
constexpr const char* kPlayerScore = "PlayerScore";
constexpr const char* kEnemyScore = "EnemyScore";
constexpr const char* kMenuPlay = "PlayButton";

constexpr int64_t kPadFinger = 1;
constexpr int64_t kButtonFinger = 2;
constexpr int64_t kTapFinger = 3;

// How the autopilot plays, in world units and frames.
constexpr float kArrive = 0.3f;         // close enough to its spot to let go of the pad
constexpr float kShotReach = 1.5f;      // ball this far in front, low: shoot
constexpr float kHeadReachX = 1.3f;     // ball above the head within this: header
constexpr float kJumpReachX = 2.4f;     // a high ball coming down within this: jump
constexpr int kHoldFrames = 8;          // how long a button is held
constexpr int kRestartDelay = 90;       // frames it looks at the end panel before restarting

constexpr const char* kButtons[5] = {"Jump", "Combo", "HeadKick", "AirShoot", "Shoot"};

// The object if it is there and shown.
engine::Object* shown(const engine::Ref<engine::Object>& r) {
  engine::Object* o = r.get();
  return o && o->active_in_hierarchy() ? o : nullptr;
}

int score_of(const engine::Ref<engine::Object>& r) {
  engine::Object* o = r.get();
  if (!o) return 0;
  auto* t = o->get_component_in_children<engine::UIText>(true);
  if (!t) return 0;
  try {
    return std::stoi(t->text);
  } catch (...) {
    return 0;
  }
}

}  // namespace

Autopilot::Autopilot(int matches, AutopilotSkill skill) : matches_wanted_(matches), skill_(skill) {}

void Autopilot::tap(engine::Engine& e, engine::Object& o) {
  engine::Vec2 c = engine::screen_rect(o).center();
  e.input().push_pointer(engine::PointerPhase::Down, kTapFinger, c);
  e.input().push_pointer(engine::PointerPhase::Up, kTapFinger, c);
}

void Autopilot::release_all(engine::Engine& e) {
  if (pad_down_) e.input().push_pointer(engine::PointerPhase::Up, kPadFinger, pad_at_);
  if (button_down_) e.input().push_pointer(engine::PointerPhase::Up, kButtonFinger, button_at_);
  pad_down_ = button_down_ = false;
  held_button_.clear();
}

void Autopilot::look_around(engine::Scene& s) {
  sight_ = {};
  sight_.dismiss = s.find_any(kDismiss);
  sight_.end_panel = s.find_any(kEndPanel);
  sight_.win_panel = s.find_any(kWinPanel);
  sight_.restart = s.find_any(kRestart);
  sight_.pad = s.find_any(kPad);
  sight_.combo_gauge = s.find_any(kComboGauge);
  sight_.player_score = s.find_any(kPlayerScore);
  sight_.enemy_score = s.find_any(kEnemyScore);
  sight_.menu_play = s.find_any(kMenuPlay);
  sight_.ball = s.find_with_tag("Ball");
  sight_.me = s.find_with_tag("PlayerHead");
  for (int i = 0; i < 5; ++i) sight_.buttons[i] = s.find_any(kButtons[i]);
}

void Autopilot::frame(engine::Engine& e) {
  if (!e.has_active_scene()) return;
  engine::Scene& s = e.scene();
  if (e.scene_loads() != scene_seen_) {
    // A new scene: every finger the old one held is gone with it.
    scene_seen_ = e.scene_loads();
    pad_down_ = button_down_ = false;
    held_button_.clear();
    end_seen_ = 0;
    counted_ = false;
    look_around(s);
  }
  if (s.name() == "Menu") {
    if (engine::Object* play = shown(sight_.menu_play); play && ++menu_wait_ > 90) {
      tap(e, *play);
      menu_wait_ = 0;
    }
    return;
  }
  if (s.name() != "Game") return;

  if (engine::Object* dismiss = shown(sight_.dismiss)) {
    tap(e, *dismiss);
    return;
  }
  if (shown(sight_.end_panel)) {
    release_all(e);
    if (!counted_) {
      counted_ = true;
      ++matches_played_;
      bool won = shown(sight_.win_panel) != nullptr;
      (won ? wins_ : losses_) += 1;
      goals_for_ += score_of(sight_.player_score);
      goals_against_ += score_of(sight_.enemy_score);
    }
    if (done()) return;
    if (++end_seen_ == kRestartDelay) {
      if (engine::Object* restart = shown(sight_.restart)) tap(e, *restart);
    }
    return;
  }
  play(e);
}

void Autopilot::play(engine::Engine& e) {
  engine::Camera* cam = engine::Camera::main();
  engine::Object* ball = shown(sight_.ball);
  engine::Object* me = shown(sight_.me);
  engine::Object* pad = shown(sight_.pad);
  if (!cam || !ball || !me || !pad) return;
  auto* ball_body = ball->get_component<engine::RigidBody>();
  engine::Vec3 b = ball->transform().position();
  engine::Vec3 v = ball_body ? ball_body->velocity() : engine::Vec3{};
  engine::Vec3 p = me->transform().position();

  // Buttons are held for a few frames, then let go.
  if (button_down_ && --button_frames_ <= 0) {
    e.input().push_pointer(engine::PointerPhase::Up, kButtonFinger, button_at_);
    button_down_ = false;
    held_button_.clear();
  }

  if (--think_ > 0) {
    steer(e, *cam, *pad, p);
    return;
  }
  think_ = skill_.reaction_frames + e.random().range(0, 3);

  // Where the ball will be shortly, roughly: a human leads a moving ball a little.
  float bx = b.x + v.x * skill_.lead;
  float dx = bx - p.x;
  float dy = b.y - p.y;

  // Get to the left of the ball, so that every touch sends it toward the bot's goal. When the
  // ball is behind, go round it; when it flies over, wait under it.
  target_x_ = bx - skill_.stand_behind;
  if (b.y > p.y + 2.5f && std::fabs(dx) < 3) target_x_ = bx - 0.3f;
  moving_ = std::fabs(target_x_ - p.x) > kArrive;

  int press = -1;  // index into the buttons
  bool low = dy < 0.6f;
  if (low && dx > -0.3f && dx < kShotReach) {
    // A full combo gauge and room in front: the super combo; else mostly shots, now and then a
    // kick up to head it after.
    engine::Object* gauge = shown(sight_.combo_gauge);
    auto* slider = gauge ? gauge->get_component<engine::UISlider>() : nullptr;
    bool combo_ready = slider && slider->value() >= slider->max_value && slider->max_value > 0;
    if (combo_ready && p.x > -5.5f && e.random().value() < skill_.combo_chance)
      press = 1;
    else if (p.x < -3 && e.random().value() < 0.15f)
      press = 3;
    else
      press = 4;
  } else if (dy >= 0.6f && dy < 2.2f && std::fabs(dx) < kHeadReachX) {
    press = 2;
  } else if (dy >= 1.2f && std::fabs(dx) < kJumpReachX && v.y < 1) {
    press = 0;
  }
  if (press >= 0 && !button_down_) {
    if (engine::Object* btn = shown(sight_.buttons[press])) {
      button_at_ = engine::screen_rect(*btn).center();
      e.input().push_pointer(engine::PointerPhase::Down, kButtonFinger, button_at_);
      button_down_ = true;
      held_button_ = kButtons[press];
      button_frames_ = kHoldFrames + e.random().range(0, 4);
    }
  }
  steer(e, *cam, *pad, p);
}

void Autopilot::steer(engine::Engine& e, engine::Camera& cam, engine::Object& pad,
                      engine::Vec3 p) {
  if (!moving_ || std::fabs(target_x_ - p.x) <= kArrive) {
    if (pad_down_) {
      e.input().push_pointer(engine::PointerPhase::Up, kPadFinger, pad_at_);
      pad_down_ = false;
    }
    moving_ = false;
    return;
  }
  float tx = cam.world_to_screen_point({target_x_, p.y, 0}).x;
  if (!pad_down_) {
    // Put the thumb down on the pad far enough from the target that the first slide counts.
    engine::Rect r = engine::screen_rect(pad);
    engine::Vec2 at = r.center();
    if (std::fabs(tx - at.x) < 60) at.x += tx > at.x ? -120 : 120;
    at.x = std::clamp(at.x, r.x_min() + 1, r.x_max() - 1);
    pad_at_ = at;
    e.input().push_pointer(engine::PointerPhase::Down, kPadFinger, pad_at_);
    pad_down_ = true;
    return;
  }
  engine::Vec2 screen = e.screen_size();
  pad_at_.x = std::clamp(tx, 1.0f, screen.x - 1);
  e.input().push_pointer(engine::PointerPhase::Move, kPadFinger, pad_at_);
}

void Autopilot::finish(engine::Engine& e) {
  e.trace().emit("summary", {{"matches", matches_played_},
                             {"wins", wins_},
                             {"losses", losses_},
                             {"goals_for", goals_for_},
                             {"goals_against", goals_against_},
                             {"frames", e.time().frame()}});
}

}  // namespace app
