// The player's own choices and records, through build/noggin as a script drives it: mute and the
// volumes changed by keys and taps and stored; a match won by script updating the records and
// saying "NEW BEST SCORE!" on its end panel's trace line; the pause panel and the layout
// switches reached by taps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "support/run_binary.h"
#include "support/trace_read.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using cli::events;

using Dir = RunDir;

// The "controls" line a scene traces when it loads at its first frame; null (and a failure)
// when the run fails or traces none or more than one.
json controls_of(const char* scene, const std::string& dir) {
  RunResult probe = run_noggin({"--headless", "--scene", scene, "--frames", "2", "--trace", "-",
                                "--settings", "probe.ini"},
                               dir);
  EXPECT_EQ(probe.status, 0) << probe.err;
  std::vector<json> controls = events(probe.out, "controls");
  EXPECT_EQ(controls.size(), 1u) << scene;
  return probe.status == 0 && controls.size() == 1 ? controls[0] : json();
}

// A tap on the named control of the scene's "controls" line, at frame `frame`.
std::string tap(const json& controls, const std::string& name, int frame) {
  for (const json& it : controls["items"])
    if (it["name"] == name) {
      double x = double(it["x"]) + double(it["w"]) / 2, y = double(it["y"]) + double(it["h"]) / 2;
      json down{{"frame", frame}, {"type", "down"}, {"id", 4}, {"x", x}, {"y", y}};
      json up{{"frame", frame}, {"type", "up"}, {"id", 4}, {"x", x}, {"y", y}};
      return down.dump() + "\n" + up.dump() + "\n";
    }
  ADD_FAILURE() << "no control " << name;
  return {};
}

std::string key(const char* k, int frame) {
  return json{{"frame", frame}, {"type", "key"}, {"key", k}, {"down", true}}.dump() + "\n" +
         json{{"frame", frame + 1}, {"type", "key"}, {"key", k}, {"down", false}}.dump() + "\n";
}

}  // namespace

TEST(PlayerChoices, AScriptMutesAndUnmutesAndChangesTheVolumesAndTheyAreStored) {
  Dir dir("sound");
  const json c = controls_of("Menu", dir.path);
  ASSERT_FALSE(c.is_null()) << "the menu says where its controls are";
  std::ofstream(dir / "in.jsonl") << key("M", 20)                 // mute
                                  << tap(c, "SoundToggle", 30)     // and unmute
                                  << tap(c, "SettingsButton", 40)  // the settings panel
                                  << tap(c, "MusicPrev", 50)       // music 90%
                                  << tap(c, "MusicPrev", 60)       // 80%
                                  << tap(c, "EffectsPrev", 70)     // effects 90%
                                  << key("M", 80);                 // muted once more
  RunResult r = run_noggin({"--headless", "--scene", "Menu", "--frames", "100", "--trace", "-",
                            "--settings", "s.ini", "--input", "in.jsonl"},
                           dir.path);
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::pair<std::string, int>> writes;
  for (const json& s : events(r.out, "setting"))
    if (s["key"] == "Muted" || s["key"] == "MusicVolume" || s["key"] == "EffectsVolume")
      writes.emplace_back(s["key"], s["value"]);
  const std::vector<std::pair<std::string, int>> want{{"Muted", 1},        {"Muted", 0},
                                                       {"MusicVolume", 90}, {"MusicVolume", 80},
                                                       {"EffectsVolume", 90}, {"Muted", 1}};
  EXPECT_EQ(writes, want);
  std::map<std::string, int> file = stored_ints(dir / "s.ini");
  EXPECT_EQ(file["Muted"], 1);
  EXPECT_EQ(file["MusicVolume"], 80);
  EXPECT_EQ(file["EffectsVolume"], 90);
  // The next visit of the menu keeps them (the four match options are reset, these are not).
  RunResult again = run_noggin({"--headless", "--scene", "Menu", "--frames", "5", "--trace", "-",
                                "--settings", "s.ini"},
                               dir.path);
  ASSERT_EQ(again.status, 0);
  for (const json& s : events(again.out, "setting")) {
    EXPECT_NE(s["key"], "Muted");
    EXPECT_NE(s["key"], "MusicVolume");
  }
  EXPECT_EQ(stored_ints(dir / "s.ini")["MusicVolume"], 80);
}

TEST(PlayerChoices, AMatchWonByScriptUpdatesTheRecordsAndSaysNewBestScore) {
  // The script: every input of a match the autopilot wins against the Easy bot, recorded.
  Dir dir("records");
  const std::vector<std::string> match{"--headless", "--scene", "Game", "--seed", "5", "--set",
                                       "BotLevel=0"};
  std::vector<std::string> rec = match;
  rec.insert(rec.end(), {"--autoplay", "--matches", "1", "--settings", "auto.ini", "--record",
                         "win.jsonl", "--trace", "auto.jsonl"});
  ASSERT_EQ(run_noggin(rec, dir.path).status, 0);
  std::vector<json> auto_panel = events(slurp(dir / "auto.jsonl"), "panel");
  ASSERT_EQ(auto_panel.size(), 1u);
  ASSERT_EQ(auto_panel[0]["winner"], 1) << "the autopilot wins this one";
  const int margin = int(auto_panel[0]["player"]) - int(auto_panel[0]["bot"]);

  struct Step {
    std::vector<std::string> how;
    int winner;
    bool best;
    int wins, losses, best_streak, streak;
  } steps[] = {
      // The scripted win: the first win at this level beats an empty record.
      {{"--input", "win.jsonl"}, 1, true, 1, 0, 1, 1},
      // Again: the same margin, but two wins in a row is a longer run.
      {{"--input", "win.jsonl"}, 1, true, 2, 0, 2, 2},
      // A match left alone is lost (a draw at time-up too): no best, and the run is broken.
      {{"--idle", "--frames", "4200"}, 2, false, 2, 1, 2, 0},
      // The scripted win once more: neither a wider margin nor a longer run.
      {{"--input", "win.jsonl"}, 1, false, 3, 1, 2, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.how[0] + " after " + std::to_string(s.wins + s.losses - 1) + " matches");
    std::vector<std::string> args = match;
    args.insert(args.end(), s.how.begin(), s.how.end());
    args.insert(args.end(), {"--settings", "s.ini", "--trace", "t.jsonl"});
    RunResult r = run_noggin(args, dir.path);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string trace = slurp(dir / "t.jsonl");
    std::vector<json> panel = events(trace, "panel");
    ASSERT_EQ(panel.size(), 1u);
    EXPECT_EQ(panel[0]["winner"], s.winner);
    EXPECT_EQ(panel[0].contains("best") && panel[0]["best"] == "NEW BEST SCORE!", s.best)
        << panel[0].dump();
    std::vector<json> records = events(trace, "records");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["level"], 0);
    std::map<std::string, int> file = stored_ints(dir / "s.ini");
    EXPECT_EQ(file["RecordWins0"], s.wins);
    EXPECT_EQ(file["RecordLosses0"], s.losses);
    EXPECT_EQ(file["RecordBestMargin0"], margin);
    EXPECT_EQ(file["RecordBestStreak0"], s.best_streak);
    EXPECT_EQ(file["RecordStreak0"], s.streak);
    EXPECT_EQ(file.count("RecordWins1"), 0u) << "only the level played";
  }
}

TEST(PlayerChoices, AScriptReachesThePausePanelAndTheLayoutSwitches) {
  // Where the Game scene's controls are, from its first line; the pause panel's as they are once
  // it has popped in.
  Dir dir("pause");
  const json c = controls_of("Game", dir.path);
  ASSERT_FALSE(c.is_null());
  std::ofstream(dir / "in.jsonl") << tap(c, "TutorialHandSwitch", 5)  // left-handed, on the card
                                  << tap(c, "TutorialDismiss", 10)
                                  << tap(c, "Pause", 300)
                                  << tap(c, "SoundToggle", 340)        // muted, under the panel
                                  << tap(c, "HandSwitch", 360)         // right-handed again
                                  << tap(c, "Resume", 380);
  RunResult r = run_noggin({"--headless", "--scene", "Game", "--frames", "420", "--trace", "-",
                            "--settings", "s.ini", "--input", "in.jsonl"},
                           dir.path);
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::pair<std::string, int>> writes;
  for (const json& s : events(r.out, "setting")) writes.emplace_back(s["key"], s["value"]);
  const std::vector<std::pair<std::string, int>> want{
      {"LeftHanded", 1}, {"Tutorial", 1}, {"Muted", 1}, {"LeftHanded", 0}};
  EXPECT_EQ(writes, want);
  std::vector<int> logs;
  for (const json& l : events(r.out, "log"))
    if (l["text"] == "Unpause") logs.push_back(l["frame"]);
  EXPECT_EQ(logs, (std::vector<int>{10, 380})) << "the card, then Resume";
  // Each switch says where the controls went: the movement area right, then left again.
  std::vector<json> moved = events(r.out, "controls");
  ASSERT_EQ(moved.size(), 3u);
  auto joystick_x = [](const json& line) {
    for (const json& it : line["items"])
      if (it["name"] == "Joystick") return double(it["x"]);
    return -1.0;
  };
  EXPECT_GT(joystick_x(moved[1]), 640);
  EXPECT_LT(joystick_x(moved[2]), 640);
  std::map<std::string, int> file = stored_ints(dir / "s.ini");
  EXPECT_EQ(file["Muted"], 1);
  EXPECT_EQ(file["LeftHanded"], 0);
}
