// The autopilot plays on through an instant replay: watching a goal again changes nothing of the
// matches it plays, and it restarts from each end panel as it does without a replay.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/trace_read.h"

namespace {

using cli::events;

TEST(AutopilotReplay, AReplayedGoalChangesNothingOfTheMatchesPlayed) {
  const std::string dir = temp_dir("autoreplay");
  const std::vector<std::string> base{"--headless", "--autoplay", "--scene", "Game", "--matches",
                                      "2", "--seed", "7", "--frames", "20000"};
  std::vector<std::string> plain = base;
  plain.insert(plain.end(), {"--settings", "a.ini", "--trace", "plain.jsonl"});
  RunResult a = run_noggin(plain, dir);
  ASSERT_EQ(a.status, 0) << a.err;
  const auto goals = events(slurp(dir + "/plain.jsonl"), "goal");
  const auto panels = events(slurp(dir + "/plain.jsonl"), "panel");
  ASSERT_EQ(panels.size(), 2u) << "two matches played";
  ASSERT_GE(goals.size(), 2u);
  // R after the first goal and after the first goal of the second match.
  std::ofstream in(dir + "/r.jsonl");
  for (const auto& g : goals) {
    const int f = g["frame"];
    if (f != goals.front()["frame"] && f < int(panels.front()["frame"])) continue;
    in << R"({"frame":)" << f + 30 << R"(,"type":"key","key":"R","down":true})" "\n"
       << R"({"frame":)" << f + 31 << R"(,"type":"key","key":"R","down":false})" "\n";
    if (f > int(panels.front()["frame"])) break;
  }
  in.close();
  std::vector<std::string> watched = base;
  watched.insert(watched.end(), {"--settings", "b.ini", "--input", "r.jsonl", "--trace",
                                 "watched.jsonl"});
  RunResult b = run_noggin(watched, dir);
  ASSERT_EQ(b.status, 0) << b.err;
  const std::string trace = slurp(dir + "/watched.jsonl");
  EXPECT_EQ(events(trace, "replay").size(), 2u) << "both goals were watched again";
  const auto watched_panels = events(trace, "panel");
  ASSERT_EQ(watched_panels.size(), 2u) << "it restarted from the first end panel";
  for (size_t i = 0; i < panels.size(); ++i) EXPECT_EQ(watched_panels[i], panels[i]);
  EXPECT_EQ(events(trace, "summary").size(), 1u);
}

}  // namespace
