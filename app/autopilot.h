// The autopilot and the fuzzer: drivers of the human side for demos, tests, benchmarks and soak.
#pragma once

#include <string>

#include "app/drivers.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace engine {
class Camera;
class Scene;
class Object;
}

namespace app {

// How the autopilot plays. The defaults play like a decent human.
struct AutopilotSkill {
  int reaction_frames = 6;   // frames between two decisions (plus up to 2 at random)
  float lead = 0.18f;        // seconds it looks ahead of a moving ball
  float stand_behind = 0.85f;  // where it waits: this far left of the ball
  float combo_chance = 0.7f;   // presses the combo when it is ready and the ball is in front
};

class Autopilot final : public Driver {
 public:
  // Plays `matches` matches (restarting after each end panel), then is done; 0 plays on.
  explicit Autopilot(int matches, AutopilotSkill skill = {});
  void frame(engine::Engine& e) override;
  void finish(engine::Engine& e) override;
  bool done() const override { return matches_wanted_ > 0 && matches_played_ >= matches_wanted_; }

  int matches_played() const { return matches_played_; }

 private:
  void play(engine::Engine& e);
  void steer(engine::Engine& e, engine::Camera& cam, engine::Object& pad, engine::Vec3 p);
  void tap(engine::Engine& e, engine::Object& o);
  void release_all(engine::Engine& e);
  void look_around(engine::Scene& s);

  // What the autopilot looks at, found once per scene (a control that is hidden reads inactive).
  struct Sight {
    engine::Ref<engine::Object> dismiss, end_panel, win_panel, restart, pad, combo_gauge;
    engine::Ref<engine::Object> player_score, enemy_score, menu_play;
    engine::Ref<engine::Object> ball, me;
    engine::Ref<engine::Object> buttons[5];  // Jump, Combo, HeadKick, AirShoot, Shoot
  } sight_;

  int matches_wanted_;
  AutopilotSkill skill_;
  int matches_played_ = 0, wins_ = 0, losses_ = 0, goals_for_ = 0, goals_against_ = 0;
  uint64_t scene_seen_ = 0;
  bool counted_ = false;
  int end_seen_ = 0;
  int menu_wait_ = 0;
  int think_ = 0;
  float target_x_ = 0;
  bool moving_ = false;
  bool pad_down_ = false, button_down_ = false;
  engine::Vec2 pad_at_, button_at_;
  int button_frames_ = 0;
  std::string held_button_;
};

// Random presses, drags, releases and keys anywhere, from the seeded generator.
class Fuzzer final : public Driver {
 public:
  explicit Fuzzer(int matches) : matches_wanted_(matches) {}
  void frame(engine::Engine& e) override;
  void finish(engine::Engine& e) override;
  bool done() const override { return matches_wanted_ > 0 && panels_ >= matches_wanted_; }

 private:
  int matches_wanted_;
  int panels_ = 0;
  bool panel_up_ = false;
  int64_t held_[3] = {0, 0, 0};
  engine::Vec2 at_[3];
  int64_t next_id_ = 100;
};

}  // namespace app
