// Scripted input, recordings and replays, and the trace events scripts aim and check with: all
// through build/noggin, as a script uses them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "support/run_binary.h"
#include "support/trace_read.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The stream is a temporary, so the file is flushed and closed at the end of the statement, before
// a run reads it. Binary mode keeps each "\n" a single byte on every platform.
void write_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Gives bare file names from the whole tree: a file in a subdirectory is listed without its
// directory. They are sorted because directory iteration has no fixed order, and the callers
// compare the result with a literal list.
std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> names;
  for (auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

using cli::events;

// Splits without the line ends. A final newline adds no empty element, but a blank line in the
// middle is kept as an empty string, so element i is always line i + 1 of the text.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

using Dir = RunDir;

}  // namespace

// Each case must be refused before any output is opened: status 2, one line on standard error
// giving file and line number, and no trace, recording or settings file left behind.
TEST(ScriptedInput, ABadLineStopsTheRunNamingItsNumberWithNothingWritten) {
  const std::string down = R"({"frame":1,"type":"down","id":0,"x":10,"y":10})";
  struct Case {
    const char* flag;
    std::string text;
    // Counted from 1, blank lines included: in the "jump" case the good line is 1, the empty one
    // 2, and the unknown type is reported at 3.
    int line;
    // A fragment the message must contain. For a bad field it is mostly the field's name, so the
    // rest of the wording may change without touching the table.
    const char* says;
  } cases[] = {
      {"--input", down + "\n{\"frame\":2,\"type\":\"down\"", 2, "not a JSON object"},
      {"--input", "[1,2]", 1, "not a JSON object"},
      {"--input", down + "\n\n{\"frame\":3,\"type\":\"jump\"}", 3, "unknown type"},
      {"--input", R"({"frame":1,"type":"key","key":"Q","down":true})", 1, "unknown key"},
      {"--input", R"({"frame":1,"type":"key","key":"D","down":1})", 1, "\"down\""},
      {"--input", R"({"frame":5,"type":"key","key":"D","down":true})"
                  "\n" R"({"frame":4,"type":"key","key":"D","down":false})", 2, "backwards"},
      {"--input", R"({"frame":0,"type":"up","id":0,"x":1,"y":1})", 1, "\"frame\""},
      {"--input", R"({"frame":1,"type":"move","id":0,"x":1})", 1, "\"y\""},
      {"--input", R"({"frame":1,"type":"up","id":0,"x":1,"y":1,"z":2})", 1, "unknown field"},
      {"--input", R"({"frame":1,"type":"end"})" "\n" + down, 2, "end"},
      {"--input", R"({"frame":1,"type":"pad","button":"z","down":true})", 1, "button"},
      {"--input", R"({"frame":1,"type":"pad","button":"a","down":true,"pad":3})", 1, "\"pad\""},
      {"--input", R"({"frame":1,"type":"axis","axis":"leftx","value":1.5})", 1, "\"value\""},
      {"--input", R"({"frame":1,"type":"axis","axis":"rightx","value":0})", 1, "\"axis\""},
      {"--replay", down, 1, "begins with"},
      {"--replay", R"({"record":1,"seed":1,"window":"9x9","scene":"Game"})", 1, "window"},
      {"--replay", R"({"record":2,"seed":1,"window":"320x200","scene":"Game"})", 1, "record"},
  };
  for (const Case& c : cases) {
    // The listing at the end of the loop expects in.jsonl alone, so a case cannot share its
    // directory with another one's files.
    Dir dir("badscript");
    write_file(dir / "in.jsonl", c.text);
    // Both a trace and a recording are asked for, so that a run which opened its outputs before
    // reading the whole script would leave a file for the listing to find.
    std::vector<std::string> args{c.flag, "in.jsonl", "--headless", "--frames", "30",
                                  "--trace", "t.jsonl", "--record", "r.jsonl"};
    // Only an --input run is given a settings file, which must not appear either. A recording
    // carries its settings in its header, so --replay goes without.
    if (std::string(c.flag) == "--input") args.insert(args.end(), {"--settings", "s.ini"});
    RunResult r = run_noggin(args, dir.path);
    EXPECT_EQ(r.status, 2) << c.text;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("in.jsonl:" + std::to_string(c.line) + ":"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(files_in(dir.path), std::vector<std::string>{"in.jsonl"}) << c.text;
  }
}

// The event is checked at three shapes: 16:9, 19.5:9 and 4:3. The trace goes to standard output
// ("--trace -"), which is why it is read from r.out, and three frames are enough because the event
// comes at frame 1.
TEST(ScriptedInput, TheControlsEventGivesEveryControlInsideTheWindowAtAnySize) {
  // The order counts: item i of the event is compared with name i here. A control added, removed
  // or moved in the game needs the same change in this list.
  const char* names[] = {"Jump",         "Combo",       "HeadKick",   "AirShoot",
                         "Shoot",        "Joystick",    "Pause",      "TutorialDismiss",
                         "Resume",       "Restart",     "Menu",       "SoundToggle",
                         "HandSwitch",   "HapticsToggle", "TutorialHandSwitch",
                         "EndRestart",   "EndMenu",     "ReplayButton", "ShareButton",
                         "EndShare"};
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{2340, 1080}, std::pair{1024, 768}}) {
    Dir dir("controls");
    std::string size = std::to_string(w) + "x" + std::to_string(h);
    RunResult r = run_noggin({"--headless", "--scene", "Game", "--window", size, "--frames", "3",
                              "--trace", "-", "--settings", "s.ini"},
                             dir.path);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<json> c = events(r.out, "controls");
    ASSERT_EQ(c.size(), 1u) << "once, at the scene's load";
    EXPECT_EQ(c[0]["frame"], 1);
    const json& items = c[0]["items"];
    // This has to stop the test on a mismatch, since the loop indexes items by the length of
    // names, and reading past the end of a const JSON array is undefined.
    ASSERT_EQ(items.size(), std::size(names));
    for (size_t i = 0; i < std::size(names); ++i) {
      const json& it = items[i];
      EXPECT_EQ(it["name"], names[i]);
      double x = it["x"], y = it["y"], iw = it["w"], ih = it["h"];
      // Strictly more than 40 pixels each way, at each of the sizes. The edges below may touch the
      // frame: a control ending exactly at x + iw == w passes.
      EXPECT_GT(iw, 40) << names[i] << " at " << size;
      EXPECT_GT(ih, 40) << names[i] << " at " << size;
      EXPECT_GE(x, 0) << names[i] << " at " << size;
      EXPECT_GE(y, 0) << names[i] << " at " << size;
      EXPECT_LE(x + iw, w) << names[i] << " at " << size;
      EXPECT_LE(y + ih, h) << names[i] << " at " << size;
    }
  }
}

// The start panel's controls lie inside the frame at every shape from 4:3 to 21:9.
TEST(ScriptedInput, TheMenusControlsEventGivesTheStartPanelInsideTheWindowAtEveryShape) {
  // Looked up by name, unlike the list for the match, so the order is free and the menu may report
  // further controls without failing here.
  const char* names[] = {"StartButton", "SettingsButton", "SoundToggle", "RecordsButton",
                         "PlayersButton", "CupButton"};
  for (auto [w, h] : {std::pair{1024, 768}, std::pair{1280, 720}, std::pair{2340, 1080},
                      std::pair{2520, 1080}}) {
    Dir dir("menu-controls");
    std::string size = std::to_string(w) + "x" + std::to_string(h);
    RunResult r = run_noggin({"--headless", "--scene", "Menu", "--window", size, "--frames", "3",
                              "--trace", "-", "--settings", "s.ini"},
                             dir.path);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<json> c = events(r.out, "controls");
    // More than one controls event is accepted, and the last one is judged, as the layout that
    // stands at the end of the run.
    ASSERT_FALSE(c.empty());
    for (const char* name : names) {
      // Points into the last event held by c, so c must not change while it is in use. It stays
      // null when the name is absent, and the assertion below then stops the test before it is
      // dereferenced.
      const json* found = nullptr;
      for (const json& it : c.back()["items"])
        if (it["name"] == name) found = &it;
      ASSERT_NE(found, nullptr) << name;
      double x = (*found)["x"], y = (*found)["y"], iw = (*found)["w"], ih = (*found)["h"];
      EXPECT_GE(x, 0) << name << " at " << size;
      EXPECT_GE(y, 0) << name << " at " << size;
      EXPECT_LE(x + iw, w) << name << " at " << size;
      EXPECT_LE(y + ih, h) << name << " at " << size;
    }
  }
}

// Nothing in this run dismisses the tutorial card, so the match is paused in every state event.
// With 50 frames and a state every 7, the last one due is frame 49 and there is none for the
// leftover frame.
TEST(ScriptedInput, StateComesEveryNFramesWithPauseVelocitiesAndDirections) {
  Dir dir("state");
  RunResult r = run_noggin({"--headless", "--scene", "Game", "--frames", "50", "--state-every",
                            "7", "--trace", "-", "--settings", "s.ini"},
                           dir.path);
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<json> s = events(r.out, "state");
  ASSERT_EQ(s.size(), 7u);  // frames 7, 14, ... 49
  for (size_t i = 0; i < s.size(); ++i) {
    EXPECT_EQ(s[i]["frame"], int(7 * (i + 1)));
    EXPECT_EQ(s[i]["ball"].size(), 4u) << "position and velocity";
    EXPECT_EQ(s[i]["paused"], true) << "behind the tutorial card";
    EXPECT_EQ(s[i]["player_v"].size(), 2u);
    EXPECT_EQ(s[i]["bot_v"].size(), 2u);
    // Checks only that the direction is one of the three words scripts can rely on, not which one.
    for (const char* dir_key : {"player_dir", "bot_dir"}) {
      std::string d = s[i][dir_key];
      EXPECT_TRUE(d == "left" || d == "right" || d == "none") << d;
    }
  }
}

// Takes two runs: a short one to learn where the dismiss control lies, then the scripted one that
// taps there. Reading the place from the controls event keeps the test working when the layout
// changes.
TEST(ScriptedInput, KeysAndFingersActAtTheFrameTheScriptNames) {
  // Find the card's dismiss control, then tap it, hold W (jump) and walk right with D.
  Dir dir("keys");
  // Shared by both runs, so that the control found by the first is at the same place in the
  // second. Tutorial=1 is set in both, as the card has to be up for the tap to dismiss it.
  std::vector<std::string> base{"--headless", "--scene", "Game", "--trace", "-", "--settings",
                                "s.ini", "--set", "Tutorial=1", "--seed", "4"};
  std::vector<std::string> probe = base;
  probe.insert(probe.end(), {"--frames", "2"});
  RunResult first = run_noggin(probe, dir.path);
  ASSERT_EQ(first.status, 0) << first.err;
  // Stays null if no control has the name; converting its missing "x" to a number then throws,
  // which fails the test.
  json dismiss;
  std::vector<json> controls = events(first.out, "controls");
  ASSERT_FALSE(controls.empty());
  for (const json& it : controls[0]["items"])
    if (it["name"] == "TutorialDismiss") dismiss = it;
  // The event gives the top left corner and the size, so the centre is half the size further: x
  // 100 and w 60 give 130.
  double cx = double(dismiss["x"]) + double(dismiss["w"]) / 2;
  double cy = double(dismiss["y"]) + double(dismiss["h"]) / 2;
  // Press and release carry the same id, which makes them one finger, on neighbouring frames,
  // which makes them a tap.
  json tap_down{{"frame", 5}, {"type", "down"}, {"id", 7}, {"x", cx}, {"y", cy}};
  json tap_up{{"frame", 6}, {"type", "up"}, {"id", 7}, {"x", cx}, {"y", cy}};
  // Kick-off comes three seconds and a whistle after the tap.
  std::string script = tap_down.dump() + "\n" + tap_up.dump() + "\n" +
                       R"({"frame":400,"type":"key","key":"W","down":true})" "\n"
                       R"({"frame":404,"type":"key","key":"w","down":false})" "\n"
                       R"({"frame":430,"type":"key","key":"D","down":true})" "\n";
  // W is released as "w": key names are taken in either case. D is never released, so the walk
  // lasts from frame 430 to the end of the run at 520.
  write_file(dir / "in.jsonl", script);
  std::vector<std::string> run = base;
  // A state every 10 frames falls on both 430 and 520, the two frames the distance is measured
  // between. With an interval that missed one of them, its position below would stay 0.
  run.insert(run.end(), {"--input", "in.jsonl", "--frames", "520", "--state-every", "10"});
  RunResult r = run_noggin(run, dir.path);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(events(r.out, "scene").size(), 1u);
  std::vector<json> kickoff = events(r.out, "kickoff");
  ASSERT_EQ(kickoff.size(), 1u) << "the tap dismissed the card";
  // The kick-off must precede the W press at 400. At 60 frames a second, three seconds after the
  // tap is about frame 186, and the whistle follows, which leaves a wide margin.
  ASSERT_LT(int(kickoff[0]["frame"]), 400);
  std::vector<json> jumps = events(r.out, "jump");
  ASSERT_FALSE(jumps.empty());
  EXPECT_EQ(jumps[0]["side"], "player");
  // The press acts in its own frame or in the next one, and no later.
  EXPECT_GE(int(jumps[0]["frame"]), 400);
  EXPECT_LE(int(jumps[0]["frame"]), 401);
  float x_before = 0, x_after = 0;
  // The direction is checked only after 430, the frame in which D goes down; the first state
  // judged is that of 440.
  for (const json& s : events(r.out, "state")) {
    if (s["frame"] == 430) x_before = s["player"][0];
    if (s["frame"] == 520) x_after = s["player"][0];
    if (int(s["frame"]) > 430) {
      EXPECT_EQ(s["player_dir"], "right") << s.dump();
    }
  }
  EXPECT_GT(x_after - x_before, 4) << "90 frames of walking right";
}

TEST(ScriptedInput, TwoPlayersEachHaveTheirOwnControllerInScriptsAndRecordings) {
  // Pad 1 is the first controller (the left player), pad 2 the second (the right one); pad 0,
  // every controller as one (which the card and the pause panel follow), walks no one in a two
  // players' match.
  Dir dir("pads");
  // At frame 300 pad 2 pushes left while pad 0 pushes right. If pad 0 moved either player, one of
  // the two directions checked below would come out wrong. Pad 0 is never let go, so this holds
  // over the whole stretch.
  write_file(dir / "in.jsonl",
             R"({"frame":3,"type":"pad","button":"start","down":true})" "\n"
             R"({"frame":4,"type":"pad","button":"start","down":false})" "\n"
             R"({"frame":300,"type":"axis","axis":"leftx","value":-1,"pad":2})" "\n"
             R"({"frame":300,"type":"axis","axis":"leftx","value":1,"pad":0})" "\n"
             R"({"frame":360,"type":"axis","axis":"leftx","value":0,"pad":2})" "\n"
             R"({"frame":370,"type":"pad","button":"a","down":true,"pad":1})" "\n"
             R"({"frame":372,"type":"pad","button":"a","down":false,"pad":1})" "\n");
  RunResult a = run_noggin({"--headless", "--scene", "Game", "--settings", "s.ini", "--seed", "2",
                            "--set", "Players=2", "--input", "in.jsonl", "--frames", "400",
                            "--state-every", "10", "--trace", "a.jsonl", "--record", "rec.jsonl"},
                           dir.path);
  ASSERT_EQ(a.status, 0) << a.err;
  std::string trace = slurp(dir / "a.jsonl");
  ASSERT_EQ(events(trace, "kickoff").size(), 1u);
  std::vector<json> jumps = events(trace, "jump");
  // Exactly one jump, from pad 1's button at 370: pad 2 presses none, so the right side has no
  // cause to jump.
  ASSERT_EQ(jumps.size(), 1u);
  EXPECT_EQ(jumps[0]["side"], "player");
  for (const json& st : events(trace, "state"))
    if (int(st["frame"]) > 300 && int(st["frame"]) < 360) {
      // The right player's fields keep the name "bot" even when a second person plays that side.
      // The states judged are those of 310 to 350, strictly between the push and the release.
      EXPECT_EQ(st["bot_dir"], "left") << st.dump();
      EXPECT_EQ(st["player_dir"], "none") << st.dump();
    }
  std::string rec = slurp(dir / "rec.jsonl");
  // The recording writes the value as a floating number, -1.0, though the script said -1, and
  // keeps the pad's number.
  EXPECT_NE(rec.find(R"({"frame":300,"type":"axis","axis":"leftx","value":-1.0,"pad":2})"),
            std::string::npos) << rec.substr(0, 800);
  // Neither the scene, the settings nor --state-every is given again. The traces can only match
  // line for line, state events included, if the recording brings them all.
  RunResult b = run_noggin({"--headless", "--replay", "rec.jsonl", "--trace", "b.jsonl"}, dir.path);
  ASSERT_EQ(b.status, 0) << b.err;
  std::vector<std::string> la = lines_of(trace), lb = lines_of(slurp(dir / "b.jsonl"));
  ASSERT_EQ(la.size(), lb.size());
  for (size_t i = 1; i < la.size(); ++i) ASSERT_EQ(la[i], lb[i]) << "line " << i;
}

TEST(ScriptedInput, AGameControllerPlaysThroughScriptsAndRecordings) {
  // Start dismisses the card; after the kick-off the stick walks right and A jumps.
  Dir dir("pad");
  // These events name no pad. The button is pressed as "A" and released as "a", so both cases must
  // be understood as the same button.
  write_file(dir / "in.jsonl",
             R"({"frame":3,"type":"pad","button":"start","down":true})" "\n"
             R"({"frame":4,"type":"pad","button":"start","down":false})" "\n"
             R"({"frame":300,"type":"axis","axis":"leftx","value":0.75})" "\n"
             R"({"frame":360,"type":"axis","axis":"leftx","value":0})" "\n"
             R"({"frame":370,"type":"pad","button":"A","down":true})" "\n"
             R"({"frame":372,"type":"pad","button":"a","down":false})" "\n");
  RunResult a = run_noggin({"--headless", "--scene", "Game", "--settings", "s.ini", "--seed", "2",
                            "--input", "in.jsonl", "--frames", "400", "--state-every", "10",
                            "--trace", "a.jsonl", "--record", "rec.jsonl"},
                           dir.path);
  ASSERT_EQ(a.status, 0) << a.err;
  std::string trace = slurp(dir / "a.jsonl");
  ASSERT_EQ(events(trace, "kickoff").size(), 1u) << "Start dismissed the card";
  std::vector<json> jumps = events(trace, "jump");
  ASSERT_FALSE(jumps.empty());
  EXPECT_GE(int(jumps[0]["frame"]), 370);
  EXPECT_LE(int(jumps[0]["frame"]), 371);
  for (const json& st : events(trace, "state"))
    if (int(st["frame"]) > 300 && int(st["frame"]) < 360) {
      EXPECT_EQ(st["player_dir"], "right") << st.dump();
    }
  // The recording holds the pad's events as they came, and replays to the same trace.
  std::string rec = slurp(dir / "rec.jsonl");
  // An event that came without a pad number is recorded without one, and the button pressed as "A"
  // is written back as "a".
  EXPECT_NE(rec.find(R"({"frame":300,"type":"axis","axis":"leftx","value":0.75})"),
            std::string::npos) << rec.substr(0, 600);
  EXPECT_NE(rec.find(R"({"frame":370,"type":"pad","button":"a","down":true})"),
            std::string::npos);
  // The replay runs in a subdirectory that has no s.ini, so nothing from the first run but the
  // recording itself can reach it.
  fs::create_directories(dir / "elsewhere");
  RunResult b = run_noggin({"--headless", "--replay", "../rec.jsonl", "--trace", "b.jsonl"},
                           dir / "elsewhere");
  ASSERT_EQ(b.status, 0) << b.err;
  std::vector<std::string> la = lines_of(trace), lb = lines_of(slurp(dir / "elsewhere/b.jsonl"));
  ASSERT_EQ(la.size(), lb.size());
  for (size_t i = 1; i < la.size(); ++i) ASSERT_EQ(la[i], lb[i]) << "line " << i;
}

TEST(Recording, AGoalsInstantReplaySavedAsARecordingReplaysThatGoal) {
  // The bot scores against an idle player; R after the goal replays it, and --save-replay keeps
  // it as a recording of the match from its start to just after that goal.
  Dir dir("savereplay");
  // (A seed whose first goal comes after a stretch of play, so that the replay has something
  // to match.)
  std::vector<std::string> base{"--headless", "--scene", "Game", "--idle", "--seed", "18",
                                "--settings", "s.ini", "--frames", "2400"};
  std::vector<std::string> probe = base;
  // The same match without anyone pressing R. It gives the goal's frame and the plain trace to
  // compare with, and shows that --save-replay alone writes no file.
  probe.insert(probe.end(), {"--trace", "plain.jsonl", "--save-replay", "none.jsonl"});
  ASSERT_EQ(run_noggin(probe, dir.path).status, 0);
  EXPECT_FALSE(fs::exists(dir / "none.jsonl")) << "no goal was replayed: nothing to save";
  std::string plain = slurp(dir / "plain.jsonl");
  std::vector<json> goals = events(plain, "goal");
  ASSERT_FALSE(goals.empty()) << "the bot scores";
  const int goal = goals[0]["frame"];
  // The second run has to start as the first did, so any settings file the first one left is
  // removed.
  fs::remove(dir / "s.ini");
  // Press and release both fall in this frame, 30 after the goal: a key that goes down and up
  // within one frame still counts as pressed.
  const std::string r = std::to_string(goal + 30);
  write_file(dir / "in.jsonl", R"({"frame":)" + r + R"(,"type":"key","key":"R","down":true})"
                               "\n" R"({"frame":)" + r + R"(,"type":"key","key":"R","down":false})"
                               "\n");
  std::vector<std::string> watched = base;
  watched.insert(watched.end(), {"--input", "in.jsonl", "--trace", "watched.jsonl",
                                 "--save-replay", "goal.jsonl"});
  RunResult a = run_noggin(watched, dir.path);
  ASSERT_EQ(a.status, 0) << a.err;
  std::string trace = slurp(dir / "watched.jsonl");
  std::vector<json> replay = events(trace, "replay");
  ASSERT_EQ(replay.size(), 1u);
  // The replay covers the 300 frames up to the goal, five seconds at 60 a second. For a goal at
  // 900 it starts at 600, ends at 900 and is shown from 930.
  EXPECT_EQ(replay[0]["start"], goal - 300);
  EXPECT_EQ(replay[0]["end"], goal);
  EXPECT_EQ(replay[0]["frame"], goal + 30) << "shown from the end of the frame it was asked in";
  // Watching it changed nothing of the match: the same trace as without, but for that line.
  std::vector<std::string> la = lines_of(plain), lb;
  // Drops the replay event, the one line that watching may add. What is left must match the plain
  // trace in both number and order.
  for (const std::string& l : lines_of(trace))
    if (l.find("\"event\":\"replay\"") == std::string::npos) lb.push_back(l);
  ASSERT_EQ(la.size(), lb.size());
  for (size_t i = 1; i < la.size(); ++i) ASSERT_EQ(la[i], lb[i]) << "line " << i;

  // The saved goal replays: the same trace up to its end, the goal at the same frame.
  std::vector<std::string> rec = lines_of(slurp(dir / "goal.jsonl"));
  // At least three lines: the header, some event or other content, and the closing "end".
  ASSERT_GT(rec.size(), 2u);
  EXPECT_EQ(json::parse(rec[0])["scene"], "Game");
  EXPECT_EQ(json::parse(rec.back())["type"], "end");
  fs::create_directories(dir / "elsewhere");
  RunResult b = run_noggin({"--headless", "--replay", "../goal.jsonl", "--trace", "g.jsonl"},
                           dir / "elsewhere");
  ASSERT_EQ(b.status, 0) << b.err;
  std::vector<std::string> lg = lines_of(slurp(dir / "elsewhere/g.jsonl"));
  size_t compared = 0;
  // The saved recording stops soon after the goal, so its trace is compared as a prefix of the
  // plain one. One index serves both, and a skipped census line still takes up its place.
  for (size_t i = 1; i < lg.size(); ++i) {
    json j = json::parse(lg[i]);
    if (j["event"] == "census") continue;  // the run ends there, the original went on
    // Guards la[i]: a replay with more lines than the match it came from fails here instead of
    // reading past the end.
    ASSERT_LT(i, la.size());
    ASSERT_EQ(lg[i], la[i]) << "line " << i;
    ++compared;
  }
  // Keeps the loop above from passing on a trace that is nearly empty or all census lines.
  EXPECT_GT(compared, 40u);
  std::vector<json> replayed_goals = events(slurp(dir / "elsewhere/g.jsonl"), "goal");
  ASSERT_EQ(replayed_goals.size(), 1u);
  EXPECT_EQ(replayed_goals[0]["frame"], goal);
}

// Two ways of playing without a script, each recorded and replayed. Both have many events, and the
// fuzz case adds an unusual window and frequent state events.
TEST(Recording, AnAutoplayMatchAndAFuzzRunReplayToTheSameTrace) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* driver;
  } cases[] = {
      {"autoplay", {"--scene", "Game", "--autoplay", "--matches", "1", "--set", "TimeMinutes=0",
                    "--seed", "5"}, "autopilot"},
      {"fuzz", {"--fuzz", "--frames", "4000", "--seed", "9", "--window", "2340x1080",
                "--state-every", "5"}, "fuzz"},
  };
  for (const Case& c : cases) {
    Dir dir("record");
    // A settings file from earlier play, which the replay must start from as well.
    write_file(dir / "s.ini", "selectedAvatar=3\nFieldIndex=2\n");
    std::vector<std::string> args = c.args;
    // The record of what the driver did is all the replay gets: neither --autoplay nor --fuzz is
    // passed to it later.
    args.insert(args.end(), {"--headless", "--settings", "s.ini", "--trace", "a.jsonl",
                             "--record", "rec.jsonl"});
    RunResult a = run_noggin(args, dir.path);
    ASSERT_EQ(a.status, 0) << c.name << ": " << a.err;
    std::vector<std::string> rec = lines_of(slurp(dir / "rec.jsonl"));
    ASSERT_GT(rec.size(), 100u) << c.name;
    json head = json::parse(rec[0]);
    EXPECT_EQ(head["record"], 1);
    // The header names what drove the run, and holds the settings read from s.ini with the avatar
    // as the number 3, not as text.
    EXPECT_EQ(head["driver"], c.driver);
    EXPECT_EQ(head["settings"]["selectedAvatar"], 3);
    EXPECT_EQ(json::parse(rec.back())["type"], "end");

    // Replayed elsewhere, with no settings file: it brings its own.
    fs::create_directories(dir / "elsewhere");
    // The fuzz run's window size and state interval are not repeated here. The equal traces below
    // show that the recording supplies them.
    RunResult b = run_noggin({"--headless", "--replay", "../rec.jsonl", "--trace", "b.jsonl"},
                             dir / "elsewhere");
    ASSERT_EQ(b.status, 0) << c.name << ": " << b.err;
    std::vector<std::string> la = lines_of(slurp(dir / "a.jsonl"));
    std::vector<std::string> lb = lines_of(slurp(dir / "elsewhere/b.jsonl"));
    // Both length checks come before the loop: the first so that a match of two short traces
    // proves nothing by itself, the second because lb is indexed by the length of la.
    ASSERT_GT(la.size(), 50u) << c.name;
    ASSERT_EQ(la.size(), lb.size()) << c.name;
    EXPECT_EQ(json::parse(la[0])["event"], "start");
    for (size_t i = 1; i < la.size(); ++i) ASSERT_EQ(la[i], lb[i]) << c.name << " line " << i;
    EXPECT_EQ(files_in(dir / "elsewhere"), std::vector<std::string>{"b.jsonl"})
        << "a replay keeps its settings in memory";
    // The single autoplay match, with TimeMinutes at 0, must bring up exactly one panel. A fuzz
    // run may open any number, so it is not checked.
    if (std::string(c.name) == "autoplay") {
      EXPECT_EQ(events(slurp(dir / "a.jsonl"), "panel").size(), 1u);
    }
  }
}
