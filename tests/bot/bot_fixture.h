// The real Game scene with the bot in it, for the bot's tests.
//
// `tweak` runs after the scene is built and before anything is awoken, so that a test can
// change scene values (the roster, the timers, the chances) the way the scene itself would.
// play() skips the tutorial card and the kick-off countdown: time runs, gameReady is set and the
// ball is in play, held where the test puts it.
//
// Unless a test brings its own settings file, the bot plays at Normal by its rules alone: the
// level's variety (the drawn angles, the kick-off guard, going up with the play, the late
// press) is off, so that each rule can be seen on its own. `variety_test.cpp` tests those.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "bot/enemy_controller.h"
#include "bot/trigger_manager_bot.h"
#include "engine/engine.h"
#include "match/ball_controller.h"
#include "match/game_controller.h"
#include "match/pause_manager.h"
#include "player/player_controller.h"
#include "scenes/game_tuning.h"
#include "scenes/scenes.h"

struct BotGame {
  using Tweak = std::function<void(engine::Scene&, EnemyController&)>;

  explicit BotGame(uint64_t seed = 1, Tweak tweak = {}, engine::EngineConfig config = {})
      : eng(with_seed(config, seed)) {
    eng.log().set_echo(false);
    eng.log().set_capture(true);
    eng.trace().set_capture(true);
    const bool rules_only = config.settings_path.empty();
    if (rules_only) eng.settings().set_int(keys::BotLevel, 1);
    eng.register_scene("Game", [tweak, rules_only](engine::Scene& s) {
      scenes::build_game(s);
      if (rules_only) rules_alone(*find_bot(s));
      if (tweak) tweak(s, *find_bot(s));
    });
    eng.load_scene("Game");
    engine::Scene& s = eng.scene();
    bot = find_bot(s);
    player = s.find_with_tag("PlayerHead")->get_component<PlayerController>();
    ball_object = s.find_with_tag("Ball");
    ball = ball_object->get_component<engine::RigidBody>();
    gc = GameController::instace.get();
    pause = s.find_component<PauseManager>();
  }

  static void rules_alone(EnemyController& bot) {
    bot.headerSpread = bot.shotSpread = bot.comboSpread = 0;
    bot.kickoffHoldMin = bot.kickoffHoldMax = 0;
    bot.openingHoldMin = bot.openingHoldMax = 0;
    bot.attackChance = 0;
    bot.lateLevelSeconds = 0;
  }

  static EnemyController* find_bot(engine::Scene& s) {
    return s.find_with_tag("EnemyHead")->get_component<EnemyController>();
  }

  // Time runs and the bot plays; the ball is dynamic on its play layer, without gravity until
  // the test says otherwise, so that it stays where it is put.
  void play(bool ball_gravity = false) {
    eng.run_frames(1);  // the scene's start steps (the ball takes its waiting place)
    pause->UnPauseGame();
    gc->gameReady = true;
    ball->set_kinematic(false);
    ball->set_use_gravity(ball_gravity);
    ball->set_velocity({0, 0, 0});
    ball_object->set_layer(tuning::world::kLayerBall);
    eng.run_frames(1);
  }

  TriggerManagerBot* zone(TriggerType type) const {
    TriggerManagerBot* found = nullptr;
    eng_scene().for_each_component<TriggerManagerBot>([&](TriggerManagerBot& z) {
      if (z.triggerType == type) found = &z;
    });
    return found;
  }

  engine::Scene& eng_scene() const { return const_cast<engine::Engine&>(eng).scene(); }

  float bot_x() const { return bot->transform().position().x; }
  void place_bot(float x, float y = tuning::world::kCharacterY) {
    bot->transform().set_position({x, y, 0});
  }
  void place_ball(engine::Vec3 p, engine::Vec3 v = {0, 0, 0}) {
    ball->transform().set_position(p);
    ball->set_velocity(v);
  }
  void place_player(float x) {
    player->transform().set_position({x, tuning::world::kCharacterY, 0});
  }

  // The match under way, the bot standing at x = 1 and quiet (as in a super combo, so that it
  // neither walks nor strikes of itself), the player out of the way, the ball put at `at`.
  void quiet_bot(engine::Vec3 at) {
    play();
    place_player(-6);
    place_bot(1);
    bot->MovingDir = Direction2Move::none;
    bot->comboTimer = true;
    place_ball({-9, 3.5f, 0});
    eng.run_frames(20);
    place_ball(at);
  }

  // Runs frames until the physics world has taken `n` more steps.
  void run_steps(int n) {
    uint64_t target = eng.scene().physics().steps() + uint64_t(n);
    while (eng.scene().physics().steps() < target) eng.run_frame();
  }

  int count_trace(const std::string& needle) const {
    int n = 0;
    for (const std::string& line : const_cast<engine::Engine&>(eng).trace().captured())
      if (line.find(needle) != std::string::npos) ++n;
    return n;
  }

  static engine::EngineConfig with_seed(engine::EngineConfig c, uint64_t seed) {
    c.seed = seed;
    return c;
  }

  engine::Engine eng;
  EnemyController* bot = nullptr;
  PlayerController* player = nullptr;
  engine::Object* ball_object = nullptr;
  engine::RigidBody* ball = nullptr;
  GameController* gc = nullptr;
  PauseManager* pause = nullptr;
};

// Angle in degrees (0..360) of a vector in the x-y plane.
inline float angle_of(engine::Vec3 v) {
  float a = std::atan2(v.y, v.x) * engine::kRadToDeg;
  return a < 0 ? a + 360 : a;
}
