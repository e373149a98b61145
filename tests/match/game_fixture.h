// The real Game scene on a headless engine, with helpers to drive a match: dismiss the tutorial
// card as a finger would, run to the kick-off, put the ball into a goal, read the trace.
//
// Parts of the scene that other steps build (the characters, the announcements and the kick-off
// show) may not exist yet in a tree under construction; where one is missing, a plain stand-in
// with the tags and references the match needs takes its place, so that these tests exercise the
// match flow either way.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "art/catalog.h"
#include "bot/enemy_controller.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "match/ball_controller.h"
#include "match/game_controller.h"
#include "match/goal_animation.h"
#include "match/gui_start_load.h"
#include "match/pause_manager.h"
#include "player/player_controller.h"
#include "scenes/character_body.h"
#include "scenes/game_tuning.h"
#include "scenes/roster.h"
#include "scenes/scenes.h"
#include "support/temp_dir.h"

namespace match_test {

// One line of the trace, with the fields the tests read.
struct Event {
  std::string line;
  int64_t frame = 0;
  double t = 0;

  // The number after "key": in the line, if any.
  std::optional<double> number(std::string_view key) const {
    std::string k = "\"" + std::string(key) + "\":";
    size_t at = line.find(k);
    if (at == std::string::npos) return std::nullopt;
    return std::strtod(line.c_str() + at + k.size(), nullptr);
  }
  int integer(std::string_view key) const { return int(number(key).value_or(-999)); }
};

inline void add_stand_ins(engine::Scene& s) {
  GameController* gc = nullptr;
  BallController* ball = nullptr;
  s.for_each_component<GameController>([&](GameController& c) { gc = &c; });
  s.for_each_component<BallController>([&](BallController& c) { ball = &c; });
  if (!gc || !ball) return;
  bool has_player = false, has_enemy = false;
  s.for_each_component<PlayerController>([&](PlayerController&) { has_player = true; });
  s.for_each_component<EnemyController>([&](EnemyController&) { has_enemy = true; });
  const auto roster = scenes::avatar_roster();
  if (!has_player) {
    CharacterBody b = build_character_body(s, "PlayerStandIn", "PlayerHead", 1,
                                           tuning::world::kLayerCharacters, {},
                                           {-4.2f, tuning::world::kCharacterY, 0});
    auto& pc = b.root->add_component<PlayerController>();
    pc.availableAvatars = roster;
    pc.myHead = b.face_renderer;
    pc.myShoe = b.shoe;
    pc.ballRB = gc->ball;
    gc->player = b.body;
    ball->PlayerC = &pc;
  }
  if (!has_enemy) {
    CharacterBody b = build_character_body(s, "EnemyStandIn", "EnemyHead", -1,
                                           tuning::world::kLayerCharacters, {},
                                           {4.2f, tuning::world::kCharacterY, 0});
    auto& ec = b.root->add_component<EnemyController>();
    ec.availableAvatars = roster;
    ec.myHead = b.face_renderer;
    ec.myShoe = b.shoe;
    ec.ballRB = gc->ball;
    ec.ballObject = &gc->ball->object();
    gc->enemy = b.body;
    ball->EnemyC = &ec;
  }
  if (!gc->GUIAnim) gc->GUIAnim = &s.create("GuiStandIn").add_component<guiStartLoad>();
  if (!gc->counter) gc->counter = &s.create_template("CounterStandIn");
  if (!gc->goalAnim) gc->goalAnim = &s.create("AnnouncerStandIn").add_component<GoalAnimation>();
  if (!ball->GA) ball->GA = gc->goalAnim;
  if (!ball->hitEffect) ball->hitEffect = &s.create_template("HitStandIn");
}

class Game {
 public:
  explicit Game(engine::Vec2 frame = {1280, 720}, std::filesystem::path settings = {})
      : platform_(frame), eng(config(std::move(settings)), &platform_) {
    eng.log().set_echo(false);
    eng.log().set_capture(true);
    eng.trace().set_capture(true);
    scenes::register_all(eng);
    eng.register_scene(scenes::kGame, [](engine::Scene& s) {
      scenes::build_game(s);
      add_stand_ins(s);
    });
  }

  void load() { eng.load_scene(scenes::kGame); }
  void frames(int n) { eng.run_frames(n); }
  // The frame takes a new size, as a window resized or a phone turned; the scene sees it at
  // the next frame.
  void resize(engine::Vec2 size) { platform_.set_frame_size(size); }
  void seconds(double s) { frames(int(s * 60 + 0.5)); }

  GameController& gc() { return *GameController::instace; }
  BallController& ball() { return *find<BallController>(); }
  PauseManager& pause() { return *find<PauseManager>(); }
  engine::Object& object(std::string_view name) {
    engine::Object* o = eng.scene().find(name);
    EXPECT_NE(o, nullptr) << "no active object named " << name;
    return *o;
  }
  bool shown(std::string_view name) { return eng.scene().find(name) != nullptr; }

  template <class T>
  T* find() {
    T* out = nullptr;
    eng.scene().for_each_component<T>([&](T& c) {
      if (!out) out = &c;
    });
    return out;
  }

  // A finger's tap on the centre of a control, taken up at the next frame.
  bool tap(std::string_view name) {
    engine::Object* o = eng.scene().find(name);
    if (!o) return false;
    engine::Vec2 c = engine::screen_rect(*o).center();
    eng.input().push_pointer(engine::PointerPhase::Down, 7, c);
    eng.input().push_pointer(engine::PointerPhase::Up, 7, c);
    return true;
  }

  void key(engine::Key k) {
    eng.input().push_key(k, true);
    eng.input().push_key(k, false);
  }

  std::vector<Event> events(std::string_view name) {
    std::vector<Event> out;
    std::string tag = "\"event\":\"" + std::string(name) + "\"";
    for (const std::string& l : eng.trace().captured()) {
      if (l.find(tag) == std::string::npos) continue;
      Event e;
      e.line = l;
      e.frame = int64_t(e.number("frame").value_or(0));
      e.t = e.number("t").value_or(0);
      out.push_back(e);
    }
    return out;
  }
  size_t count(std::string_view name) { return events(name).size(); }

  // Runs frames until the named event appears (at most `limit` frames); false if it never does.
  bool run_until(std::string_view name, int limit = 20000) {
    size_t before = count(name);
    for (int i = 0; i < limit; ++i) {
      frames(1);
      if (count(name) > before) return true;
    }
    return false;
  }

  // Loads the scene, dismisses the tutorial card and plays on to the release of the ball.
  void kick_off() {
    load();
    ASSERT_TRUE(tap("TutorialDismiss"));
    ASSERT_TRUE(run_until("kickoff", 600));
  }

  // Keeps the ball out of play (held, on the waiting layer) so that nothing can score while a
  // test watches the clock.
  void hold_ball() {
    engine::RigidBody& b = *gc().ball;
    b.set_kinematic(true);
    b.object().set_layer(tuning::world::kLayerBallWaiting);
    b.transform().set_position(tuning::world::kBallStart);
  }

  // Puts the ball in play inside a goal: "GoalRight" for a goal of the human player's side,
  // "GoalLeft" for one of the bot's. Runs the frames the physics needs to see it.
  void put_ball_in(const char* goal) {
    engine::RigidBody& b = *gc().ball;
    b.object().set_layer(tuning::world::kLayerBall);
    b.set_kinematic(false);
    b.set_velocity({0, 0, 0});
    b.transform().set_position(eng.scene().find(goal)->transform().position());
    frames(3);
  }

 private:
  static engine::EngineConfig config(std::filesystem::path settings) {
    engine::EngineConfig c;
    c.settings_path = std::move(settings);
    c.seed = 7;
    return c;
  }

  engine::NullPlatform platform_;

 public:
  engine::Engine eng;
};

using test_support::TempDir;

}  // namespace match_test
