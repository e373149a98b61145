// Soak runs: many headless runs of the game binary with different seeds, half of them the
// autopilot and half random input, each checked on every traced event:
//   - no crash, no sanitizer report, no hang (every child has a time-out), no NaN;
//   - the ball and both characters inside the pitch: every solid part of each body (as the Game
//     scene builds it, placed by the traced position and rotation) within the walls, the turf
//     and the ceiling, as the scene builds those;
//   - each match played with the match time and score limit of the settings it started with
//     (the menu changes them in fuzzed runs): no score above the limit, an end only at the
//     limit or after the time-up, the time-up when the clock has run, the panel 2 s after the
//     end; a match still under way when its run or its scene ends is held to its time as well;
//   - no growth of live objects: each Game scene holds at its unload no more than it was built
//     with, beside the copies of its templates that remove themselves (the last scene of a run
//     counted too);
//   - the driver's summary counts the matches whose end panel the trace shows, no more, no less.
#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/physics.h"
#include "match/ball_controller.h"
#include "scenes/scenes.h"
#include "support/run_binary.h"

namespace soak {

// One solid part of a body, in the body's own frame (relative to its root object).
struct Part {
  bool sphere = true;
  engine::Vec3 center;
  float radius = 0;      // a sphere's
  engine::Quat turn;     // a box's rotation in the body's frame
  engine::Vec3 half;     // a box's half size
};

// The pitch and the bodies in it, measured on the Game scene as it is built.
struct Geometry {
  bool ok = false;
  std::string missing;  // what could not be found, when not ok
  float left = 0, right = 0;   // inner faces of the side walls
  float floor = 0;             // top of the turf
  float ceiling = 0;           // underside of the ceiling
  std::vector<Part> ball, player, bot;
  // How far a body may overlap a face of the pitch: Bullet lets touching bodies overlap by its
  // contact margin before it pushes them apart, and a body arriving at the game's top speed
  // (the ball's speed cap) goes one physics step deep before the contact holds it.
  float sink = 0;
};

// Bullet's contact margin on our bodies (the engine's boxes use at most this).
constexpr float kContactMargin = 0.04f;

// Where a body's parts reach when its root is at `p` with rotation `q`.
struct Reach {
  float x_min = 1e30f, x_max = -1e30f, y_min = 1e30f, y_max = -1e30f;
};

inline Reach reach(const std::vector<Part>& parts, engine::Vec3 p, engine::Quat q) {
  Reach r;
  auto take = [&](engine::Vec3 v, float pad) {
    r.x_min = std::min(r.x_min, v.x - pad);
    r.x_max = std::max(r.x_max, v.x + pad);
    r.y_min = std::min(r.y_min, v.y - pad);
    r.y_max = std::max(r.y_max, v.y + pad);
  };
  for (const Part& part : parts) {
    engine::Vec3 c = p + q.rotate(part.center);
    if (part.sphere) {
      take(c, part.radius);
      continue;
    }
    engine::Quat t = q * part.turn;
    for (int corner = 0; corner < 8; ++corner) {
      engine::Vec3 h{corner & 1 ? part.half.x : -part.half.x, corner & 2 ? part.half.y : -part.half.y,
                     corner & 4 ? part.half.z : -part.half.z};
      take(c + t.rotate(h), 0);
    }
  }
  return r;
}

// Builds the Game scene in this process (no window, settings in memory) and measures it.
inline Geometry measure_pitch() {
  Geometry g;
  engine::Engine eng;
  eng.log().set_echo(false);
  scenes::register_all(eng);
  eng.load_scene(scenes::kGame);
  engine::Scene& s = eng.scene();

  struct Box {
    engine::Vec3 center, half;
  };
  auto box_of = [&](const char* name, Box* out) {
    engine::Object* o = s.find(name);
    engine::BoxCollider* b = o ? o->get_component<engine::BoxCollider>() : nullptr;
    if (!b) {
      g.missing += std::string(g.missing.empty() ? "" : ", ") + name;
      return;
    }
    engine::Vec3 scale = o->transform().lossy_scale();
    out->center = o->transform().transform_point(b->center);
    out->half = {b->size.x * std::fabs(scale.x) / 2, b->size.y * std::fabs(scale.y) / 2,
                 b->size.z * std::fabs(scale.z) / 2};
  };
  Box field, wall_left, wall_right, ceiling;
  box_of("Field", &field);
  box_of("WallLeft", &wall_left);
  box_of("WallRight", &wall_right);
  box_of("Ceiling", &ceiling);
  g.floor = field.center.y + field.half.y;
  g.left = wall_left.center.x + wall_left.half.x;
  g.right = wall_right.center.x - wall_right.half.x;
  g.ceiling = ceiling.center.y - ceiling.half.y;

  // Every solid collider of a body's object and its children, in the root's frame.
  auto parts_of = [&](engine::Object* root, const char* what, std::vector<Part>* out) {
    if (!root) {
      g.missing += std::string(g.missing.empty() ? "" : ", ") + what;
      return;
    }
    engine::Vec3 origin = root->transform().position();
    engine::Quat back = root->transform().rotation().inverse();
    std::vector<engine::Object*> todo{root};
    while (!todo.empty()) {
      engine::Object* o = todo.back();
      todo.pop_back();
      for (engine::Object* c : o->children()) todo.push_back(c);
      if (!o->active_in_hierarchy()) continue;
      engine::Vec3 scale = o->transform().lossy_scale();
      float most = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
      if (auto* sphere = o->get_component<engine::SphereCollider>(); sphere && !sphere->is_trigger) {
        Part p;
        p.sphere = true;
        p.center = back.rotate(o->transform().transform_point(sphere->center) - origin);
        p.radius = sphere->radius * most;
        out->push_back(p);
      }
      if (auto* b = o->get_component<engine::BoxCollider>(); b && !b->is_trigger) {
        Part p;
        p.sphere = false;
        p.center = back.rotate(o->transform().transform_point(b->center) - origin);
        p.turn = back * o->transform().rotation();
        p.half = {b->size.x * std::fabs(scale.x) / 2, b->size.y * std::fabs(scale.y) / 2,
                  b->size.z * std::fabs(scale.z) / 2};
        out->push_back(p);
      }
    }
    if (out->empty()) g.missing += std::string(g.missing.empty() ? "" : ", ") + what + " colliders";
  };
  parts_of(s.find("Ball"), "Ball", &g.ball);
  auto* ball = s.find("Ball") ? s.find("Ball")->get_component<BallController>() : nullptr;
  if (!ball) g.missing += std::string(g.missing.empty() ? "" : ", ") + "BallController";
  g.sink = (ball ? ball->ballMaxSpeed : 0) * eng.time().fixed_delta_time() + kContactMargin;
  parts_of(s.find_with_tag("PlayerHead"), "PlayerHead", &g.player);
  parts_of(s.find_with_tag("EnemyHead"), "EnemyHead", &g.bot);
  g.ok = g.missing.empty();
  return g;
}

inline const Geometry& pitch() {
  static const Geometry g = measure_pitch();
  return g;
}

// The match flow's own delays: the time-up announcement before the decision, the end whistle
// before the panel.
constexpr double kTimeUpToEnd = 1;
constexpr double kEndToPanel = 2;
// Waits resume at the first frame at or after their time: each event may come a frame late.
constexpr double kFrame = 1.0 / 60;

// The match time and score limit of the stored indexes, as the match controller's tables hold
// them; false for an index the menu never stores.
inline bool match_rules(int time_index, int limit_index, double* seconds, int* limit) {
  static const double kTimes[] = {60, 120, 300, 600};
  static const int kLimits[] = {5, 10, 20, 30};
  if (time_index < 0 || time_index > 3 || limit_index < 0 || limit_index > 3) return false;
  *seconds = kTimes[time_index];
  *limit = kLimits[limit_index];
  return true;
}

struct Totals {
  int runs = 0, fuzz_runs = 0, matches = 0, fuzz_matches = 0;
  int crashes = 0, hangs = 0, sanitizer = 0, nans = 0, outside = 0, late = 0, over_limit = 0;
  int bad_end = 0, growth = 0, bad_rules = 0, miscounted = 0;
  int states = 0;
  int min_objects = 1 << 30, max_objects = 0;
  float deepest = 0;  // the furthest any body reached past a face of the pitch
  std::vector<std::string> problems;

  int faults() const {
    return crashes + hangs + sanitizer + nans + outside + late + over_limit + bad_end + growth +
           bad_rules + miscounted;
  }
  bool ok() const { return faults() == 0 && runs > 0; }
  void add(const Totals& o) {
    runs += o.runs, fuzz_runs += o.fuzz_runs, matches += o.matches, fuzz_matches += o.fuzz_matches;
    crashes += o.crashes, hangs += o.hangs, sanitizer += o.sanitizer, nans += o.nans;
    outside += o.outside, late += o.late, over_limit += o.over_limit, bad_end += o.bad_end;
    growth += o.growth, bad_rules += o.bad_rules, miscounted += o.miscounted, states += o.states;
    min_objects = std::min(min_objects, o.min_objects);
    max_objects = std::max(max_objects, o.max_objects);
    deepest = std::max(deepest, o.deepest);
    for (auto& p : o.problems)
      if (problems.size() < 40) problems.push_back(p);
  }
  std::string verdict() const {
    char buf[768];
    std::snprintf(buf, sizeof buf,
                  "soak: %d runs (%d with random input), %d matches finished (%d with random "
                  "input), %d states checked: %d crashes, %d hangs, %d sanitizer reports, %d NaN, "
                  "%d outside the pitch (deepest %.3f past a face), %d late, %d scores over the "
                  "limit, %d ends without cause, %d unknown match rules, %d object growth "
                  "(objects at unload %d..%d), %d summaries off the panels shown: %s",
                  runs, fuzz_runs, matches, fuzz_matches, states, crashes, hangs, sanitizer, nans,
                  outside, deepest, late, over_limit, bad_end, bad_rules, growth,
                  min_objects == (1 << 30) ? 0 : min_objects, max_objects, miscounted,
                  ok() ? "PASS" : "FAIL");
    return buf;
  }
};

inline std::vector<float> json_floats(const std::string& line, const std::string& key) {
  std::vector<float> out;
  auto p = line.find("\"" + key + "\":[");
  if (p == std::string::npos) return out;
  p += key.size() + 4;
  auto e = line.find(']', p);
  std::stringstream in(line.substr(p, e - p));
  std::string item;
  while (std::getline(in, item, ',')) {
    if (item == "null" || item.find("nan") != std::string::npos) {
      out.push_back(NAN);
    } else {
      out.push_back(std::stof(item));
    }
  }
  return out;
}

// Checks one run's output and adds it to the totals.
inline void check_run(const RunResult& r, bool fuzz, const std::string& label, Totals& t) {
  auto problem = [&](std::string what) {
    if (t.problems.size() < 40) t.problems.push_back(label + ": " + what);
  };
  ++t.runs;
  t.fuzz_runs += fuzz;
  if (r.timed_out) {
    ++t.hangs;
    problem("killed after its time-out");
  } else if (r.status != 0) {
    ++t.crashes;
    problem("exit status " + std::to_string(r.status) + ": " + r.err.substr(0, 300));
  }
  for (const char* mark : {"AddressSanitizer", "runtime error:", "LeakSanitizer",
                           "UndefinedBehaviorSanitizer"})
    if (r.err.find(mark) != std::string::npos) {
      ++t.sanitizer;
      problem(std::string("sanitizer: ") + mark);
      break;
    }
  const Geometry& g = pitch();
  if (!g.ok) {
    ++t.outside;
    problem("the Game scene has no " + g.missing);
    return;
  }

  // The stored settings as the run's own trace tells them (the menu's writes, --set).
  std::map<std::string, int> stored;
  // The match of the active Game scene.
  struct Match {
    bool active = false;   // a Game scene is loaded
    bool known = false;    // its rules are known
    double seconds = 0;
    int limit = 0;
    double kickoff = -1, timeup = -1, finish = -1, panel = -1;
    int player = 0, bot = 0;
    double last_t = 0;
  } m;
  int panels = 0, summary = -1;  // end panels traced; the matches the driver's summary counts
  // A match that ends (or is left) is held to its time: the clock runs `seconds` from the
  // kick-off, a frame late at most per wait, then the decision and the panel follow.
  auto latest_panel = [&] {
    return m.kickoff + m.seconds + kTimeUpToEnd + kEndToPanel + 3 * kFrame;
  };
  auto close_match = [&] {
    if (!m.active || !m.known || m.kickoff < 0 || m.panel >= 0) return;
    if (m.last_t > latest_panel()) {
      ++t.late;
      problem("a match left unfinished at t=" + std::to_string(m.last_t) + ", past its time (" +
              std::to_string(m.seconds) + " s from t=" + std::to_string(m.kickoff) + ")");
    }
  };
  for (const std::string& line : r.lines()) {
    std::string ev = json_string(line, "event");
    if (line.find("nan") != std::string::npos || line.find(":null") != std::string::npos ||
        line.find(",null") != std::string::npos || line.find("[null") != std::string::npos) {
      ++t.nans;
      problem("not a number in " + line.substr(0, 120));
      continue;
    }
    double at = json_number(line, "t");
    if (m.active) m.last_t = at;
    if (ev == "setting") {
      stored[json_string(line, "key")] = int(json_number(line, "value"));
    } else if (ev == "scene") {
      close_match();
      m = Match{};
      if (json_string(line, "name") == "Game") {
        m.active = true;
        m.known = match_rules(stored["TimeMinutes"], stored["ScoreLimit"], &m.seconds, &m.limit);
        if (!m.known) {
          ++t.bad_rules;
          problem("a match with stored indexes the menu never writes: " +
                  std::to_string(stored["TimeMinutes"]) + ", " + std::to_string(stored["ScoreLimit"]));
        }
      }
    } else if (ev == "state") {
      ++t.states;
      auto ball = json_floats(line, "ball");
      auto player = json_floats(line, "player");
      auto bot = json_floats(line, "bot");
      auto player_rot = json_floats(line, "player_rot");
      auto bot_rot = json_floats(line, "bot_rot");
      if (ball.size() < 2 || player.size() < 2 || bot.size() < 2 || player_rot.size() < 4 ||
          bot_rot.size() < 4) {
        ++t.outside;
        problem("a state without the bodies' places: " + line.substr(0, 160));
        continue;
      }
      // How far each body reaches past each face, the worst first.
      struct Past {
        float by = -1e30f;
        std::string what;
      } worst;
      auto check = [&](const char* who, const std::vector<Part>& parts, const std::vector<float>& p,
                       const std::vector<float>* q) {
        engine::Quat rot = q ? engine::Quat{(*q)[0], (*q)[1], (*q)[2], (*q)[3]} : engine::Quat{};
        Reach rr = reach(parts, {p[0], p[1], 0}, rot);
        for (auto [by, face] : {std::pair{g.left - rr.x_min, "the left wall"},
                                std::pair{rr.x_max - g.right, "the right wall"},
                                std::pair{g.floor - rr.y_min, "the turf"},
                                std::pair{rr.y_max - g.ceiling, "the ceiling"}})
          if (by > worst.by) worst = {by, std::string(who) + " into " + face};
      };
      check("the ball", g.ball, ball, nullptr);
      check("the player", g.player, player, &player_rot);
      check("the bot", g.bot, bot, &bot_rot);
      t.deepest = std::max(t.deepest, worst.by);
      if (worst.by > g.sink) {
        ++t.outside;
        char buf[64];
        std::snprintf(buf, sizeof buf, " by %.3f (at most %.3f): ", worst.by, g.sink);
        problem("outside the pitch: " + worst.what + buf + line.substr(0, 200));
      }
    } else if (ev == "kickoff") {
      if (m.kickoff < 0) m.kickoff = at;
    } else if (ev == "goal") {
      m.player = int(json_number(line, "player"));
      m.bot = int(json_number(line, "bot"));
      if (m.known && (m.player > m.limit || m.bot > m.limit)) {
        ++t.over_limit;
        problem("score over the limit of " + std::to_string(m.limit) + ": " + line);
      }
    } else if (ev == "timeup") {
      m.timeup = at;
      if (m.known && m.kickoff >= 0 &&
          (at < m.kickoff + m.seconds - 1e-3 || at > m.kickoff + m.seconds + kFrame)) {
        ++t.late;
        problem("time-up at t=" + std::to_string(at) + " for a " + std::to_string(m.seconds) +
                " s match from t=" + std::to_string(m.kickoff));
      }
    } else if (ev == "finish") {
      m.finish = at;
      bool at_limit = m.known && (m.player == m.limit || m.bot == m.limit);
      bool after_time = m.timeup >= 0 && at >= m.timeup + kTimeUpToEnd - 1e-3 &&
                        at <= m.timeup + kTimeUpToEnd + kFrame;
      if (m.known && !at_limit && !after_time) {
        ++t.bad_end;
        problem("an end at " + std::to_string(m.player) + "-" + std::to_string(m.bot) +
                " (limit " + std::to_string(m.limit) + ") without the time-up a second before: " + line);
      }
    } else if (ev == "panel") {
      m.panel = at;
      ++panels;
      ++t.matches;
      t.fuzz_matches += fuzz;
      if (m.known && (m.kickoff < 0 || m.finish < 0 || at < m.finish + kEndToPanel - 1e-3 ||
                      at > m.finish + kEndToPanel + kFrame || at > latest_panel())) {
        ++t.late;
        problem("a late panel (kick-off t=" + std::to_string(m.kickoff) + ", end t=" +
                std::to_string(m.finish) + ", " + std::to_string(m.seconds) + " s): " + line);
      }
    } else if (ev == "summary") {
      summary = int(json_number(line, "matches"));
    } else if (ev == "census" && json_string(line, "scene") == "Game") {
      // A scene holds at its unload what it was built with, and copies of its templates (hit
      // effects, the countdown) that remove themselves: anything more is growth.
      int n = int(json_number(line, "objects"));
      int copies = int(json_number(line, "copies"));
      int built = int(json_number(line, "built"));
      t.min_objects = std::min(t.min_objects, n);
      t.max_objects = std::max(t.max_objects, n);
      if (copies < 0 || built < 0 || n - copies > built) {
        ++t.growth;
        problem("a Game scene grew from " + std::to_string(built) + " objects to " +
                std::to_string(n - copies) + " and " + std::to_string(copies) + " copies: " + line);
      }
    }
  }
  // The last match of the run, finished or not.
  close_match();
  // A run that ended by itself says how many matches its driver played: those the trace shows.
  if (!r.timed_out && r.status == 0 && summary != panels) {
    ++t.miscounted;
    problem("the summary counts " + std::to_string(summary) + " matches, the trace shows " +
            std::to_string(panels) + " end panels");
  }
}

// The arguments of soak run `i`: even runs the autopilot (three matches straight into the Game
// scene, with match rules that vary from run to run), odd ones random input (two matches, half
// from the start-up scene through the menu, where the fuzzer may change the rules itself, half
// straight into a match). The frame limit and the time-out only stop a run that hangs.
inline std::vector<std::string> run_args(int i, bool* fuzz, double* timeout_s) {
  std::string seed = std::to_string(1000 + i * 7919);
  *fuzz = i % 2 == 1;
  std::vector<std::string> args{"--headless", "--trace", "-", "--settings", "s.ini", "--seed", seed};
  double seconds;
  if (!*fuzz) {
    int time_index = (i / 2) % 4, limit_index = (i / 8) % 4;
    double match = 0;
    int limit = 0;
    match_rules(time_index, limit_index, &match, &limit);
    seconds = 3 * (match + 20) + 60;
    for (std::string a : {std::string("--scene"), std::string("Game"), std::string("--autoplay"),
                          std::string("--matches"), std::string("3"), std::string("--set"),
                          "TimeMinutes=" + std::to_string(time_index), std::string("--set"),
                          "ScoreLimit=" + std::to_string(limit_index)})
      args.push_back(a);
  } else {
    // Two of the longest matches the menu offers, with pauses and restarts between.
    seconds = 2 * 2 * (600 + 20) + 120;
    for (std::string a : {"--fuzz", "--matches", "2"}) args.push_back(a);
    if (i % 4 == 3)
      for (std::string a : {"--scene", "Game"}) args.push_back(a);
  }
  args.push_back("--seconds");
  args.push_back(std::to_string(int(seconds)));
  // Sanitizer builds play about 20,000 frames a second here; a hang is killed long before the
  // soak's own limit, with a margin for a machine that is busy.
  *timeout_s = 60 + seconds * 60 / 2000;
  return args;
}

// Plays `runs` runs, `jobs` at a time.
inline Totals play(int runs, const std::string& tag, int jobs = 1) {
  (void)pitch();  // measured once, before any thread starts
  Totals all;
  std::mutex lock;
  std::atomic<int> next{0};
  auto worker = [&] {
    for (int i = next++; i < runs; i = next++) {
      bool fuzz = false;
      RunOptions options;
      std::vector<std::string> args = run_args(i, &fuzz, &options.timeout_s);
      std::string dir = temp_dir(tag);
      RunResult r = run_noggin(args, dir, options);
      Totals one;
      std::string label = (fuzz ? "fuzz run " : "autoplay run ") + std::to_string(i) + " (" +
                          args[6] + " " + args[7] + ")";
      check_run(r, fuzz, label, one);
      std::filesystem::remove_all(dir);
      std::lock_guard<std::mutex> hold(lock);
      all.add(one);
    }
  };
  std::vector<std::thread> threads;
  for (int j = 0; j < std::max(1, jobs); ++j) threads.emplace_back(worker);
  for (auto& th : threads) th.join();
  return all;
}

}  // namespace soak
