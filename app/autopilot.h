// The autopilot and the fuzzer: drivers of the human side for demos, tests, benchmarks and soak.
#pragma once

#include <array>
#include <string>

#include "app/drivers.h"
#include "app/standins.h"
#include "app/tally.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace engine {
class Camera;
class Scene;
class Object;
}

namespace app {

// How the autopilot plays: like a decent human. It sees the match as it was a reaction time
// ago and makes up for that the way a player does, by judging where a moving ball is going.
struct AutopilotSkill {
  int reaction_frames = 10;    // what it acts on is this old (1/6 s) ...
  int reaction_jitter = 2;     // ... plus up to this many frames more, varying as it plays
  float lead = 0.1f;           // seconds it looks ahead of a moving ball beyond its reaction
  float stand_behind = 0.85f;  // where it waits: this far left of the ball
  float aim_error = 0.15f;     // how far off its chosen spot it may stand (units, at most)
  float combo_chance = 0.7f;   // presses the combo when it is ready and the ball is at the shoe
  float kickup_chance = 0.3f;  // kicks the ball up instead of shooting into a bot close in front
  float kickup_reach = 2.6f;   // ... as close as this
  Style style = Style::autopilot;
  int late_frames = 0;         // frames it sees later still, on top of its reaction time
  float flight_error = 0;      // how far off its feel for the ball's fall is (share of gravity)
  float wrong_button = 0;      // share of its presses that land on the wrong button
  float pause_chance = 0;      // chance a second that it stops and stands a while
};

// The skill of a style of play (standins.cpp), at `reaction_frames` when that is 0 or more.
AutopilotSkill skill_for(Style style, int reaction_frames = -1);

class Autopilot final : public Driver {
 public:
  // Plays `matches` matches (restarting after each end panel), then is done; 0 plays on. With
  // `cup` it goes into the cup from the menu, and its restarts play the cup's next stage (or the
  // lost one again, or after the trophy a new cup).
  explicit Autopilot(int matches, AutopilotSkill skill = {}, bool cup = false);
  void frame(engine::Engine& e) override;
  void finish(engine::Engine& e) override;
  bool done() const override { return matches_wanted_ > 0 && tally_.matches >= matches_wanted_; }

  int matches_played() const { return tally_.matches; }

 private:
  // One frame of what a player sees on the screen.
  struct Seen {
    bool valid = false;
    bool live = false;  // the ball is in play (not waiting for a kick-off or a throw-in)
    engine::Vec3 ball, ball_v, bot;
    bool ready[5] = {};  // the buttons' gauges are full (Jump, Combo, HeadKick, AirShoot, Shoot)
  };

  void play(engine::Engine& e);
  Seen look(engine::Engine& e) const;
  void press(engine::Engine& e, int button);
  void steer(engine::Engine& e, engine::Camera& cam, engine::Object& pad, engine::Vec3 p);
  void tap(engine::Engine& e, engine::Object& o);
  void release_all(engine::Engine& e);
  void look_around(engine::Scene& s);

  // What the autopilot looks at, found once per scene (a control that is hidden reads inactive).
  struct Sight {
    engine::Ref<engine::Object> dismiss, end_panel, restart, pad, menu_play;
    engine::Ref<engine::Object> cup_button, cup_panel, cup_play;  // the menu's way into the cup
    engine::Ref<engine::Object> pause_plane, pause_restart;  // a pause opened over the end panel
    engine::Ref<engine::Object> ball, me, bot;
    engine::Ref<engine::Object> buttons[5];  // Jump, Combo, HeadKick, AirShoot, Shoot
    engine::Ref<engine::Object> gauges[5];   // the buttons' cooldown gauges (Jump has none)
    bool found_scene = false;  // the player's head (or the menu's Play) was there to be found
  } sight_;

  int matches_wanted_;
  AutopilotSkill skill_;
  bool cup_ = false;
  MatchTally tally_;
  uint64_t scene_seen_ = 0;
  int end_seen_ = 0;
  int menu_wait_ = 0;

  // What it saw over the last frames; it acts on the one a reaction time old.
  static constexpr int kMemory = 64;
  std::array<Seen, kMemory> seen_;
  int64_t seen_count_ = 0;
  int delay_ = 10;             // its reaction time now, in frames
  int mood_frames_ = 0;        // frames until the reaction time and the aim error change
  float aim_offset_ = 0;
  int perched_frames_ = 0;     // frames it has stood above the turf on something
  int step_off_ = 0;           // which way it steps off that (-1 left, 1 right, 0 not yet)
  float step_off_from_ = 0;    // where it was when it last chose that way ...
  int step_off_frames_ = 0;    // ... and how many frames ago
  int combo_wait_ = 0;         // frames before it considers the combo again
  int kickup_wait_ = 0;
  float gravity_feel_ = 1;     // how fast it feels a ball falls (1: as it does)
  int pause_frames_ = 0;       // frames it still stands idle
  int jump_wait_ = 0;          // frames before the chaser jumps at a high ball again

  float target_x_ = 0;
  bool moving_ = false;
  bool pad_down_ = false, button_down_ = false;
  engine::Vec2 pad_at_, button_at_;
  int button_frames_ = 0;
  int button_rest_ = 0;        // frames the button finger rests after letting go
  std::string held_button_;
};

// Random presses, drags, releases and keys, from the seeded generator: mostly on the controls a
// player can reach at that moment, so that it plays whole matches (fuzz.cpp).
class Fuzzer final : public Driver {
 public:
  explicit Fuzzer(int matches) : matches_wanted_(matches) {}
  void frame(engine::Engine& e) override;
  void finish(engine::Engine& e) override;
  bool done() const override { return matches_wanted_ > 0 && tally_.matches >= matches_wanted_; }

 private:
  int matches_wanted_;
  MatchTally tally_;
  int64_t held_[3] = {0, 0, 0};
  engine::Vec2 at_[3];
  int64_t next_id_ = 100;
};

}  // namespace app
