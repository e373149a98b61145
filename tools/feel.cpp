// noggin_feel: plays many seeded one-minute matches headless (autopilot against the bot, or an
// idle human side) and prints how they felt: goals, who wins, how long the ball lay still in
// play, how often each strike and the super combo fired.
//
//   noggin_feel [--matches N] [--idle] [--seed-base S] [--time-index I] [--score-index I]
//               [--set NAME=VALUE ...]
// --set changes a value on the built scene before the match, to try tunings without a rebuild:
// bot.shootPower, bot.kickPower, bot.moveSpeed, bot.jumpSpeed, player.shootPower,
// player.kickPower, player.moveSpeed, ball.drag, ball.throwSpeed, zones.<chance>, and the
// autopilot's skill: auto.reaction, auto.lead, auto.behind, auto.combo.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/drivers.h"
#include "bot/enemy_controller.h"
#include "bot/trigger_manager_bot.h"
#include "player/player_controller.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "match/ball_controller.h"
#include "match/game_controller.h"
#include "scenes/scenes.h"

namespace {

struct MatchResult {
  int player_goals = 0, bot_goals = 0;
  int winner = 0;  // 1 human, 2 bot, 0 never finished
  double still_seconds = 0;  // longest stretch of play with the ball lying still
  double end_t = 0;
  std::map<std::string, int> strikes;  // "player shoot", "bot combo", ...
  int stuns_player = 0, stuns_bot = 0;
  bool timeup = false;
};

std::string field(const std::string& line, const char* key) {
  std::string k = std::string("\"") + key + "\":";
  size_t p = line.find(k);
  if (p == std::string::npos) return {};
  p += k.size();
  if (line[p] == '"') {
    size_t e = line.find('"', p + 1);
    return line.substr(p + 1, e - p - 1);
  }
  size_t e = line.find_first_of(",}", p);
  return line.substr(p, e - p);
}

using Overrides = std::vector<std::pair<std::string, float>>;

float get(const Overrides& o, const std::string& name, float fallback) {
  for (auto& [k, v] : o)
    if (k == name) return v;
  return fallback;
}

void apply(engine::Scene& s, const Overrides& o) {
  for (auto& [k, v] : o) {
    if (k.rfind("bot.", 0) == 0 || k.rfind("player.", 0) == 0) {
      std::string f = k.substr(k.find('.') + 1);
      if (k[0] == 'b') {
        auto* e = s.find_component<EnemyController>();
        if (f == "shootPower") e->shootPower = v;
        else if (f == "kickPower") e->kickPower = v;
        else if (f == "moveSpeed") e->moveSpeed = v;
        else if (f == "jumpSpeed") e->jumpSpeed = v;
      } else {
        auto* p = s.find_component<PlayerController>();
        if (f == "shootPower") p->shootPower = v;
        else if (f == "kickPower") p->kickPower = v;
        else if (f == "moveSpeed") p->moveSpeed = v;
      }
    } else if (k == "ball.drag") {
      s.find_with_tag("Ball")->get_component<engine::RigidBody>()->set_drag(v);
    } else if (k == "ball.throwSpeed") {
      s.find_component<BallController>()->throwSpeed = v;
    } else if (k.rfind("zones.", 0) == 0) {
      std::string f = k.substr(6);
      s.for_each_component<TriggerManagerBot>([&](TriggerManagerBot& z) {
        if (f == "LobComboChance") z.LobComboChance = v;
        else if (f == "LobShootChance") z.LobShootChance = v;
        else if (f == "shootChance") z.shootChance = v;
        else if (f == "superComboChance") z.superComboChance = v;
      });
    }
  }
}

MatchResult play(uint64_t seed, bool idle, int time_index, int score_index, const Overrides& over) {
  engine::EngineConfig config;
  config.seed = seed;
  engine::Engine eng(config);
  eng.log().set_echo(false);
  eng.trace().set_capture(true);
  eng.settings().set_int("TimeMinutes", time_index);
  eng.settings().set_int("ScoreLimit", score_index);
  eng.settings().set_int("Tutorial", 1);
  scenes::register_all(eng);
  std::unique_ptr<app::Driver> driver;
  if (idle) {
    app::Options o;
    o.idle = true;
    driver = app::make_driver(o);
  } else {
    app::AutopilotSkill skill;
    skill.reaction_frames = int(get(over, "auto.reaction", float(skill.reaction_frames)));
    skill.lead = get(over, "auto.lead", skill.lead);
    skill.stand_behind = get(over, "auto.behind", skill.stand_behind);
    skill.combo_chance = get(over, "auto.combo", skill.combo_chance);
    driver = std::make_unique<app::Autopilot>(1, skill);
  }
  eng.add_frame_hook([d = driver.get()](engine::Engine& e) { d->frame(e); });
  eng.load_scene("Game");
  apply(eng.scene(), over);

  MatchResult m;
  double still = 0;
  const int64_t limit = int64_t(60) * 60 * 12;  // 12 minutes of frames at most
  bool panel = false;
  while (!panel && eng.time().frame() < limit) {
    eng.run_frame();
    GameController* gc = GameController::instace.get();
    auto* ball = eng.scene().find_with_tag("Ball");
    auto* bc = ball ? ball->get_component<BallController>() : nullptr;
    if (gc && bc && gc->gameReady && !gc->gameIsFinished && !bc->endOfMatch) {
      float speed = ball->get_component<engine::RigidBody>()->velocity().length();
      still = speed < 0.05f ? still + 1.0 / 60 : 0;
      m.still_seconds = std::max(m.still_seconds, still);
    } else {
      still = 0;
    }
    for (const std::string& line : eng.trace().captured()) {
      std::string ev = field(line, "event");
      if (ev == "goal") {
        (field(line, "side") == "1" ? m.player_goals : m.bot_goals) += 1;
      } else if (ev == "strike") {
        m.strikes[field(line, "by") + " " + field(line, "kind")] += 1;
      } else if (ev == "stun") {
        (field(line, "who") == "player" ? m.stuns_player : m.stuns_bot) += 1;
      } else if (ev == "timeup") {
        m.timeup = true;
      } else if (ev == "panel") {
        m.winner = std::stoi(field(line, "winner"));
        m.end_t = std::stod(field(line, "t"));
        panel = true;
      }
    }
    eng.trace().clear_captured();
  }
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  int matches = 100;
  bool idle = false;
  uint64_t base = 1;
  int time_index = 0, score_index = 0;
  Overrides over;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--matches" && i + 1 < argc) matches = std::atoi(argv[++i]);
    else if (a == "--idle") idle = true;
    else if (a == "--seed-base" && i + 1 < argc) base = std::strtoull(argv[++i], nullptr, 10);
    else if (a == "--time-index" && i + 1 < argc) time_index = std::atoi(argv[++i]);
    else if (a == "--score-index" && i + 1 < argc) score_index = std::atoi(argv[++i]);
    else if (a == "--set" && i + 1 < argc && std::strchr(argv[i + 1], '=')) {
      std::string kv = argv[++i];
      over.emplace_back(kv.substr(0, kv.find('=')), std::stof(kv.substr(kv.find('=') + 1)));
    }
    else {
      std::fprintf(stderr, "usage: noggin_feel [--matches N] [--idle] [--seed-base S] "
                           "[--time-index I] [--score-index I]\n");
      return 2;
    }
  }
  std::vector<MatchResult> all;
  for (int i = 0; i < matches; ++i) all.push_back(play(base + i, idle, time_index, score_index, over));

  int human_wins = 0, bot_wins = 0, unfinished = 0, timeups = 0, pg = 0, bg = 0;
  double still_max = 0, still_sum = 0;
  std::map<std::string, int> strikes;
  int stun_p = 0, stun_b = 0;
  int max_goals = 0, min_goals = 1 << 30;
  for (auto& m : all) {
    human_wins += m.winner == 1;
    bot_wins += m.winner == 2;
    unfinished += m.winner == 0;
    timeups += m.timeup;
    pg += m.player_goals;
    bg += m.bot_goals;
    max_goals = std::max(max_goals, m.player_goals + m.bot_goals);
    min_goals = std::min(min_goals, m.player_goals + m.bot_goals);
    still_max = std::max(still_max, m.still_seconds);
    still_sum += m.still_seconds;
    for (auto& [k, v] : m.strikes) strikes[k] += v;
    stun_p += m.stuns_player;
    stun_b += m.stuns_bot;
  }
  double n = std::max<size_t>(1, all.size());
  std::printf("%d matches (%s), seeds %llu..%llu\n", matches, idle ? "idle human side" : "autopilot",
              (unsigned long long)base, (unsigned long long)(base + matches - 1));
  std::printf("goals a match: %.2f (human %.2f, bot %.2f), fewest %d, most %d\n", (pg + bg) / n,
              pg / n, bg / n, min_goals, max_goals);
  std::printf("wins: human %d, bot %d (bot share %.0f%%), unfinished %d, reached time-up %d\n",
              human_wins, bot_wins, 100.0 * bot_wins / n, unfinished, timeups);
  std::printf("ball lying still in play: longest %.1f s, mean of each match's longest %.1f s\n",
              still_max, still_sum / n);
  std::printf("strikes a match:");
  for (auto& [k, v] : strikes) std::printf("  %s %.2f", k.c_str(), v / n);
  std::printf("\nstuns a match: human %.2f, bot %.2f\n", stun_p / n, stun_b / n);
  return 0;
}
