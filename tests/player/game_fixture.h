// The real Game scene on a headless engine, for the player's character and the touch controls:
// settings in a temporary folder, the trace captured, helpers to reach the kick-off, place the
// ball and the character, watch physics steps and read strike events.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bot/enemy_controller.h"
#include "controls/button_cooldown_manager.h"
#include "controls/buttons_controler.h"
#include "controls/joystick_controler.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "match/ball_controller.h"
#include "match/game_controller.h"
#include "match/pause_manager.h"
#include "player/player_controller.h"
#include "player/trigger_controler_player.h"
#include "scenes/game_tuning.h"
#include "scenes/roster.h"
#include "scenes/scenes.h"
#include "support/temp_dir.h"

namespace player_test {

using test_support::TempDir;

class Game {
 public:
  // `settings_text` is written to the settings file before the engine reads it.
  explicit Game(const std::string& settings_text = "", engine::Vec2 frame = {1280, 720})
      : platform_(frame), eng(config(settings_file(settings_text)), &platform_) {
    eng.log().set_echo(false);
    eng.log().set_capture(true);
    eng.trace().set_capture(true);
    scenes::register_all(eng);
    eng.load_scene(scenes::kGame);
  }

  void frames(int n) { eng.run_frames(n); }
  void seconds(double s) { frames(int(std::lround(s * 60))); }
  engine::Scene& scene() { return eng.scene(); }

  template <class T>
  T& find() {
    T* out = nullptr;
    eng.scene().for_each_component<T>([&](T& c) {
      if (!out) out = &c;
    });
    if (!out) ADD_FAILURE() << "the Game scene has no " << typeid(T).name();
    return *out;
  }
  PlayerController& player() { return find<PlayerController>(); }
  EnemyController& bot() { return find<EnemyController>(); }
  GameController& gc() { return *GameController::instace; }
  BallController& ball_controller() { return find<BallController>(); }
  ButtonCooldownManager& gauges() { return find<ButtonCooldownManager>(); }
  engine::RigidBody& ball() { return *player().ballRB; }
  engine::RigidBody& body() { return *player().playerRB; }
  engine::Object& object(std::string_view name) {
    engine::Object* o = eng.scene().find(name);
    if (!o) ADD_FAILURE() << "no active object named " << name;
    return *o;
  }
  TriggerControlerPlayer& zone(TriggerTypePlayer type) {
    TriggerControlerPlayer* out = nullptr;
    eng.scene().for_each_component<TriggerControlerPlayer>([&](TriggerControlerPlayer& z) {
      if (z.triggerType == type && !out) out = &z;
    });
    if (!out) ADD_FAILURE() << "no zone of type " << int(type);
    return *out;
  }

  // Dismisses the tutorial card: time runs and the controls take touches, the kick-off
  // countdown begins (the match itself starts a few seconds later).
  void dismiss() {
    find<PauseManager>().tutorialFinished();
    frames(1);
  }

  // Dismisses the tutorial card and plays on until the ball is released.
  void kick_off() {
    find<PauseManager>().tutorialFinished();
    for (int i = 0; i < 900 && !gc().gameReady; ++i) frames(1);
    ASSERT_TRUE(gc().gameReady) << "no kick-off";
  }

  // Takes the bot off the pitch, for tests that must see the player's strikes undisturbed.
  void bench_bot() { bot().object().set_active(false); }

  // The character stands still at x on the pitch, settled.
  void stand_player_at(float x) {
    player().UnsetDirection();
    body().transform().set_position({x, tuning::world::kCharacterY, 0});
    body().set_velocity({0, 0, 0});
    frames(40);
  }

  // The ball, in play, still, at p.
  void place_ball(engine::Vec3 p) {
    engine::RigidBody& b = ball();
    b.object().set_layer(tuning::world::kLayerBall);
    b.set_kinematic(false);
    b.set_use_gravity(true);
    b.transform().set_position(p);
    b.set_velocity({0, 0, 0});
    b.set_angular_velocity({0, 0, 0});
  }

  // Runs frames until at least one more physics step has run.
  void next_step() {
    uint64_t steps = eng.scene().physics().steps();
    for (int i = 0; i < 5 && eng.scene().physics().steps() == steps; ++i) frames(1);
  }

  std::vector<std::string> events(std::string_view event) {
    std::vector<std::string> out;
    std::string tag = "\"event\":\"" + std::string(event) + "\"";
    for (const std::string& l : eng.trace().captured())
      if (l.find(tag) != std::string::npos) out.push_back(l);
    return out;
  }
  int strikes(std::string_view kind) {
    int n = 0;
    std::string k = "\"kind\":\"" + std::string(kind) + "\"";
    for (const std::string& l : events("strike"))
      if (l.find("\"by\":\"player\"") != std::string::npos && l.find(k) != std::string::npos) ++n;
    return n;
  }

  const StatusImage& avatar() { return player().availableAvatars[size_t(player().indexAvatar)]; }
  engine::TexturePtr face() { return player().myHead->drawn_material()->main_texture; }

  // The screen position of a world point, in pixels.
  engine::Vec2 screen_of(engine::Vec3 world) {
    return engine::Camera::main()->world_to_screen_point(world).xy();
  }

 private:
  std::filesystem::path settings_file(const std::string& text) {
    std::filesystem::path p = dir_.file("settings.txt");
    if (!text.empty()) std::ofstream(p) << text;
    return p;
  }
  static engine::EngineConfig config(std::filesystem::path settings) {
    engine::EngineConfig c;
    c.settings_path = std::move(settings);
    c.seed = 11;
    return c;
  }

  TempDir dir_;
  engine::NullPlatform platform_;

 public:
  engine::Engine eng;
};

// Angle in degrees of the x-y part of v, from +x.
inline float angle_of(engine::Vec3 v) { return std::atan2(v.y, v.x) * engine::kRadToDeg; }

}  // namespace player_test
