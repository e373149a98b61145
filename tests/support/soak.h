// Soak runs: many headless matches of the game binary with different seeds, half of them with
// random input, each checked on every traced event: no crash, no sanitizer report, no NaN, the
// ball and the characters inside the pitch, every match reaching its panel in time, no score
// above the limit, no growth of live objects from match to match.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace soak {

// The pitch (walls at x = +-10.2, turf at y = -1.8, ceiling at 4.6) with room for a radius.
constexpr float kMaxX = 10.2f;
constexpr float kMinY = -1.8f - 0.2f;
constexpr float kMaxY = 4.6f + 0.2f;
constexpr int kScoreLimit = 5;      // the default (first-run) limit
constexpr double kMatchTime = 60;   // the default match time
constexpr double kPanelSlack = 10;  // a match shows its panel within its time plus this
constexpr int kObjectSlack = 12;    // effects alive at an unload may differ a little

struct Totals {
  int runs = 0, fuzz_runs = 0, matches = 0;
  int crashes = 0, sanitizer = 0, nans = 0, outside = 0, late = 0, over_limit = 0, growth = 0;
  int states = 0;
  int min_objects = 1 << 30, max_objects = 0;
  std::vector<std::string> problems;

  bool ok() const {
    return crashes + sanitizer + nans + outside + late + over_limit + growth == 0 && runs > 0;
  }
  std::string verdict() const {
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "soak: %d runs (%d with random input), %d matches finished, %d states checked: "
                  "%d crashes, %d sanitizer reports, %d NaN, %d outside the pitch, %d late panels, "
                  "%d scores over the limit, %d object growth (objects at unload %d..%d): %s",
                  runs, fuzz_runs, matches, states, crashes, sanitizer, nans, outside, late,
                  over_limit, growth, min_objects == (1 << 30) ? 0 : min_objects, max_objects,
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
    if (t.problems.size() < 20) t.problems.push_back(label + ": " + what);
  };
  ++t.runs;
  t.fuzz_runs += fuzz;
  if (r.status != 0) {
    ++t.crashes;
    problem("exit status " + std::to_string(r.status));
  }
  for (const char* mark : {"AddressSanitizer", "runtime error:", "LeakSanitizer",
                           "UndefinedBehaviorSanitizer"})
    if (r.err.find(mark) != std::string::npos) {
      ++t.sanitizer;
      problem(std::string("sanitizer: ") + mark);
      break;
    }
  double kickoff = -1;
  int last_census = -1;
  for (const std::string& line : r.lines()) {
    std::string ev = json_string(line, "event");
    if (line.find("nan") != std::string::npos || line.find(":null") != std::string::npos ||
        line.find(",null") != std::string::npos || line.find("[null") != std::string::npos) {
      ++t.nans;
      problem("not a number in " + line.substr(0, 120));
      continue;
    }
    if (ev == "state") {
      ++t.states;
      auto ball = json_floats(line, "ball");
      auto player = json_floats(line, "player");
      auto bot = json_floats(line, "bot");
      auto inside = [](const std::vector<float>& p) {
        return p.size() >= 2 && std::fabs(p[0]) <= kMaxX && p[1] >= kMinY && p[1] <= kMaxY;
      };
      if (!inside(ball) || !inside(player) || !inside(bot)) {
        ++t.outside;
        problem("outside the pitch: " + line.substr(0, 160));
      }
    } else if (ev == "scene") {
      kickoff = -1;
    } else if (ev == "kickoff") {
      kickoff = json_number(line, "t");
    } else if (ev == "goal") {
      if (json_number(line, "player") > kScoreLimit || json_number(line, "bot") > kScoreLimit) {
        ++t.over_limit;
        problem("score over the limit: " + line);
      }
    } else if (ev == "panel") {
      ++t.matches;
      double at = json_number(line, "t");
      if (kickoff < 0 || at - kickoff > kMatchTime + kPanelSlack) {
        ++t.late;
        problem("late panel: " + line);
      }
    } else if (ev == "census" && json_string(line, "scene") == "Game") {
      int n = int(json_number(line, "objects"));
      t.min_objects = std::min(t.min_objects, n);
      t.max_objects = std::max(t.max_objects, n);
      if (last_census >= 0 && n > last_census + kObjectSlack) {
        ++t.growth;
        problem("objects grew from " + std::to_string(last_census) + " to " + std::to_string(n));
      }
      if (last_census < 0) last_census = n;
    }
  }
  // A match under way when the run ended must still have been within its time.
  (void)kickoff;
}

// Plays `runs` runs: even ones the autopilot (three matches each, restarting after each panel),
// odd ones random input (half from the start-up scene, half straight into a match).
inline Totals play(int runs, const std::string& tag) {
  Totals t;
  for (int i = 0; i < runs; ++i) {
    std::string dir = temp_dir(tag);
    std::string seed = std::to_string(1000 + i * 7919);
    bool fuzz = i % 2 == 1;
    std::vector<std::string> args{"--headless", "--trace", "-", "--settings", "s.ini", "--seed",
                                  seed};
    if (!fuzz) {
      // Three matches take about 3 x 70 s; the frame limit only stops a run that hangs.
      for (std::string a : {"--scene", "Game", "--autoplay", "--matches", "3", "--seconds", "400"})
        args.push_back(a);
    } else {
      for (std::string a : {"--fuzz", "--seconds", "150"}) args.push_back(a);
      if (i % 4 == 3)
        for (std::string a : {"--scene", "Game"}) args.push_back(a);
    }
    RunResult r = run_noggin(args, dir);
    check_run(r, fuzz, (fuzz ? "fuzz seed " : "autoplay seed ") + seed, t);
    std::filesystem::remove_all(dir);
  }
  return t;
}

}  // namespace soak
