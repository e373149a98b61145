// The end of a match and the pause as a player meets them, through build/noggin with scripted
// input and its trace: bodies come down and rest under the end panel instead of hanging where
// they were; a pause stops a super combo's rise; keys on the end panel and behind the pause
// panel do nothing behind them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_binary.h"
#include "support/trace_read.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using cli::events;

using Dir = RunDir;

std::string key(const char* k, int frame, int held = 1) {
  return json{{"frame", frame}, {"type", "key"}, {"key", k}, {"down", true}}.dump() + "\n" +
         json{{"frame", frame + held}, {"type", "key"}, {"key", k}, {"down", false}}.dump() + "\n";
}

std::string tap(const json& controls, const std::string& name, int frame) {
  for (const json& it : controls["items"])
    if (it["name"] == name) {
      double x = double(it["x"]) + double(it["w"]) / 2, y = double(it["y"]) + double(it["h"]) / 2;
      return json{{"frame", frame}, {"type", "down"}, {"id", 4}, {"x", x}, {"y", y}}.dump() +
             "\n" + json{{"frame", frame}, {"type", "up"}, {"id", 4}, {"x", x}, {"y", y}}.dump() +
             "\n";
    }
  ADD_FAILURE() << "no control " << name;
  return {};
}

// An idle match (the human side left alone after the tutorial card), with `script` as input.
RunResult idle_match(const Dir& dir, int seed, int frames, const std::string& script,
                     std::vector<std::string> extra = {}) {
  {
    std::ofstream(dir.path + "/in.jsonl") << script;
  }
  std::vector<std::string> args{"--headless", "--scene", "Game", "--seed", std::to_string(seed),
                                "--idle", "--frames", std::to_string(frames), "--trace", "-",
                                "--settings", "s.ini", "--input", "in.jsonl"};
  args.insert(args.end(), extra.begin(), extra.end());
  return run_noggin(args, dir.path);
}

int64_t frame_of(const json& e) { return e["frame"].get<int64_t>(); }

}  // namespace

// A jump in the last moments before the end panel (idle matches at Easy that end with the ball
// in the air, and with the bot's combo after the whistle): every body comes down and is at rest
// on the pitch, a head or a wall's foot, none hanging where the panel found it.
// The matches are the first two seeds whose match runs out of time with no goal in its last eight
// seconds: after the goal that ends a match, or one whose throw-in would come after the final
// whistle, the ball is held at its kick-off place by rule, and the cheering keeps the player from
// jumping.
TEST(EndMoments, UnderTheEndPanelEveryBodyComesDownAndRests) {
  int tried = 0;
  for (int seed = 1, found = 0; found < 2 && seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Dir probe_dir("end-probe");
    RunResult probe = idle_match(probe_dir, seed, 4300, "", {"--set", "BotLevel=0"});
    ASSERT_EQ(probe.status, 0) << probe.err;
    auto panels = events(probe.out, "panel");
    ASSERT_EQ(panels.size(), 1u);
    const int panel = int(frame_of(panels[0]));
    auto goals = events(probe.out, "goal");
    if (events(probe.out, "timeup").empty() ||
        (!goals.empty() && frame_of(goals.back()) > panel - 480))
      continue;
    ++found;
    ++tried;

    // The same match with a jump 60 ticks before the panel.
    Dir dir("end-rest");
    RunResult r = idle_match(dir, seed, panel + 240, key("Up", panel - 60, 10),
                             {"--set", "BotLevel=0", "--state-every", "10"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(events(r.out, "panel").size(), 1u);
    EXPECT_EQ(frame_of(events(r.out, "panel")[0]), panel) << "the same match";
    bool jumped = false;
    for (const json& j : events(r.out, "jump"))
      jumped = jumped || (j["side"] == "player" && frame_of(j) >= panel - 75);
    EXPECT_TRUE(jumped) << "the scripted jump";

    std::vector<json> after;
    for (const json& s : events(r.out, "state"))
      if (frame_of(s) >= panel) after.push_back(s);
    ASSERT_GE(after.size(), 20u);
    // The player came down from the jump.
    EXPECT_LT(after.back()["player"][1].get<double>(), -0.6);
    // A body that no longer moves lies low: a character on the pitch, the ball on the pitch or
    // on a head (its top is about 0.3 high).
    const size_t n = after.size();
    for (const char* body : {"player", "bot", "ball"}) {
      const json& a = after[n - 3][body];
      const json& b = after[n - 1][body];
      const bool still = a[0] == b[0] && a[1] == b[1];
      if (!still) continue;
      const double limit = std::string(body) == "ball" ? 0.6 : -0.6;
      EXPECT_LT(b[1].get<double>(), limit) << body << " hangs in the air at y " << b[1];
    }
  }
  EXPECT_EQ(tried, 2) << "two matches that run out of time";
}

// The bot's first super combo (in the first of seeds 1 to 8 whose match has one, found by a
// probe run) rises for 48 frames before its shot; the pause control tapped during the rise, Esc
// resuming 65 ticks later. While paused nothing moves.
TEST(EndMoments, APauseStopsTheBotsComboRise) {
  int seed = 0, shot = -1;
  std::vector<json> controls;
  for (int probe_seed = 1; probe_seed <= 8 && shot < 0; ++probe_seed) {
    Dir probe_dir("pause-probe");
    RunResult probe = idle_match(probe_dir, probe_seed, 3600, "");
    ASSERT_EQ(probe.status, 0) << probe.err;
    controls = events(probe.out, "controls");
    ASSERT_EQ(controls.size(), 1u);
    for (const json& s : events(probe.out, "strike"))
      if (shot < 0 && s["by"] == "bot" && s["kind"] == "combo") shot = int(frame_of(s));
    seed = probe_seed;
  }
  ASSERT_GT(shot, 0) << "the bot fires its combo";
  const int pause_at = shot - 33, resume_at = pause_at + 65;

  Dir dir("pause-combo");
  RunResult r = idle_match(dir, seed, resume_at + 60,
                           tap(controls[0], "Pause", pause_at) + key("Escape", resume_at),
                           {"--state-every", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  bool combo = false;
  for (const json& s : events(r.out, "strike"))
    combo = combo || (s["by"] == "bot" && s["kind"] == "combo" && frame_of(s) > resume_at);
  EXPECT_TRUE(combo) << "the bot's combo shot comes after the pause";
  int paused_frames = 0;
  std::vector<json> states = events(r.out, "state");
  for (size_t i = 2; i < states.size(); ++i) {
    // Two frames in a row wholly inside the pause.
    if (!(states[i]["paused"] && states[i - 1]["paused"] && states[i - 2]["paused"])) continue;
    ++paused_frames;
    EXPECT_EQ(states[i]["bot"], states[i - 1]["bot"]) << "the bot moved at frame "
                                                       << frame_of(states[i]);
    EXPECT_EQ(states[i]["ball"], states[i - 1]["ball"]) << "the ball moved at frame "
                                                         << frame_of(states[i]);
  }
  EXPECT_GT(paused_frames, 50);
}

// Esc (or P) on the end panel opens no pause panel over it; R behind the pause panel starts no
// replay under it, and after the resume the offer still stands.
TEST(EndMoments, KeysActOnlyOnThePanelInFront) {
  {
    SCOPED_TRACE("Esc and P on the end panel");
    Dir probe_dir("esc-probe");
    RunResult probe = idle_match(probe_dir, 14, 4300, "", {"--set", "BotLevel=0"});
    ASSERT_EQ(probe.status, 0) << probe.err;
    const int panel = int(frame_of(events(probe.out, "panel").at(0)));
    Dir dir("esc-end");
    RunResult r = idle_match(dir, 14, panel + 120, key("Escape", panel + 30) + key("P", panel + 60),
                             {"--set", "BotLevel=0"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const json& l : events(r.out, "log"))
      if (frame_of(l) > panel) ADD_FAILURE() << "after the panel: " << l.dump();
    for (const json& s : events(r.out, "state"))
      if (frame_of(s) > panel) EXPECT_FALSE(s["paused"].get<bool>()) << s.dump();
  }
  {
    SCOPED_TRACE("R behind the pause panel");
    // Seed 5: the bot's first goal (found by a probe run); its replay is offered until the ball
    // is brought back.
    Dir probe_dir("r-probe");
    RunResult probe = idle_match(probe_dir, 5, 900, "");
    ASSERT_EQ(probe.status, 0) << probe.err;
    const json controls = events(probe.out, "controls").at(0);
    const int goal = int(frame_of(events(probe.out, "goal").at(0)));
    Dir dir("r-paused");
    RunResult r = idle_match(dir, 5, goal + 126,
                             tap(controls, "Pause", goal + 6) + key("R", goal + 16) +
                                 key("Escape", goal + 46) + key("R", goal + 66));
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(frame_of(events(r.out, "goal").at(0)), goal);
    auto replays = events(r.out, "replay");
    ASSERT_EQ(replays.size(), 1u) << "one replay, asked after the resume";
    EXPECT_EQ(frame_of(replays[0]), goal + 66);
  }
}
