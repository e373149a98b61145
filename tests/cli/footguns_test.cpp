// What a new user gets wrong on the command line, and what the game answers: a refusal in one
// line that says what would have worked, before anything is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "support/run_binary.h"

namespace fs = std::filesystem;

namespace {

size_t files_in(const std::string& dir) {
  size_t n = 0;
  for (auto& e : fs::recursive_directory_iterator(dir)) n += e.is_regular_file();
  return n;
}

size_t count_lines(const std::string& text) { return size_t(std::count(text.begin(), text.end(), '\n')); }

void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

std::string escape_at(int frame) {
  return "{\"frame\":" + std::to_string(frame) + ",\"type\":\"key\",\"key\":\"Escape\",\"down\":true}\n" +
         "{\"frame\":" + std::to_string(frame + 1) +
         ",\"type\":\"key\",\"key\":\"Escape\",\"down\":false}\n";
}

}  // namespace

// Each is refused with status 2 and one line holding `says`, and nothing is written (not even a
// folder): the files the case brings are there before and are all there is after.
TEST(Footguns, RefusedInOneLineThatSaysWhatWouldWork) {
  const std::string long_value(100000, 'x');
  struct Case {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      // A mistyped setting names the key the game keeps.
      {{"--headless", "--frames", "3", "--set", "botlevel=3"}, "did you mean BotLevel?"},
      {{"--headless", "--frames", "3", "--set", "RecordWin2=1"}, "did you mean RecordWins2?"},
      {{"--headless", "--frames", "3", "--set", "Mute=1"}, "did you mean Muted?"},
      // A headless run nothing would end names what ends one.
      {{"--headless"}, "needs an end: --frames N, --seconds S, --matches N"},
      {{"--headless", "--autoplay"}, "needs an end"},
      {{"--headless", "--fuzz", "--trace", "t.jsonl"}, "needs an end"},
      {{"--headless", "--idle", "--scene", "Game"}, "needs an end"},
      {{"--headless", "--screenshot", "shot.png"}, "needs an end"},
      {{"--headless", "--input", "open.jsonl"}, "an --input script with an \"end\" line"},
      // Every output in a missing folder is refused alike, the settings file included.
      {{"--headless", "--frames", "3", "--settings", "gone/s.ini"},
       "cannot write \"gone/s.ini\" (No such file or directory)"},
      {{"--headless", "--frames", "3", "--trace", "gone/t.jsonl"},
       "cannot write \"gone/t.jsonl\" (No such file or directory)"},
      // Limits are stated.
      {{"--headless", "--seconds", "1e9"}, "above 0 and at most 10000000"},
      {{"--headless", "--frames", "0"}, "from 1 to 9223372036854775807"},
      {{"--headless", "--frames", "99999999999999999999"}, "from 1 to 9223372036854775807"},
      {{"--headless", "--autoplay", "--matches", "2000000"}, "from 1 to 1000000"},
      {{"--headless", "--frames", "3", "--state-every", "0"}, "from 1 to 1000000"},
      {{"--headless", "--frames", "3", "--set", "Muted=4294967296"},
       "from -2147483648 to 2147483647"},
      // A file that cannot be read says why.
      {{"--headless", "--frames", "3", "--input", "absent.jsonl"},
       "cannot read \"absent.jsonl\" (No such file or directory)"},
      {{"--headless", "--frames", "3", "--replay", "."}, "cannot read \".\" (Is a directory)"},
      // A huge value is cut, not echoed.
      {{"--headless", "--frames", "3", "--scene", long_value}, "xxx\xe2\x80\xa6xxx"},
      {{"--headless", "--frames", "3", "--set", long_value + "=1"}, "\xe2\x80\xa6"},
  };
  for (const Case& c : cases) {
    std::string dir = temp_dir("footgun");
    write(dir + "/open.jsonl", "{\"frame\":5,\"type\":\"key\",\"key\":\"D\",\"down\":true}\n");
    std::vector<std::string> args = c.args;
    if (std::find(args.begin(), args.end(), "--settings") == args.end() &&
        std::find(args.begin(), args.end(), "--replay") == args.end()) {
      args.push_back("--settings");
      args.push_back("s.ini");
    }
    RunResult r = run_noggin(args, dir);
    std::string what = c.args.back().substr(0, 40);
    EXPECT_EQ(r.status, 2) << what << ": " << r.err;
    EXPECT_EQ(count_lines(r.err), 1u) << what << ": " << r.err.substr(0, 400);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << what << ": " << r.err.substr(0, 400);
    EXPECT_LT(r.err.size(), 400u) << what;
    EXPECT_EQ(files_in(dir), 1u) << what << ": nothing may be written";
    EXPECT_FALSE(fs::exists(dir + "/gone")) << what;
    fs::remove_all(dir);
  }
}

TEST(Footguns, WhatEndsAHeadlessRunIsTakenAsAnEnd) {
  struct Case {
    std::vector<std::string> args;
  } cases[] = {
      {{"--frames", "3"}},
      {{"--seconds", "0.05"}},
      {{"--input", "ends.jsonl"}},
      {{"--scene", "Game", "--input", "ends.jsonl", "--idle"}},
      {{"--art-sheet", "sheet.png"}},
      {{"--replay-link", "rec.jsonl"}},  // prints and quits
  };
  for (const Case& c : cases) {
    std::string dir = temp_dir("ends");
    write(dir + "/ends.jsonl", "{\"frame\":4,\"type\":\"end\"}\n");
    write(dir + "/rec.jsonl",
          "{\"record\":1,\"seed\":1,\"window\":\"1280x720\",\"scene\":\"Game\",\"settings\":{}}\n"
          "{\"frame\":4,\"type\":\"end\"}\n");
    std::vector<std::string> args{"--headless", "--settings", "s.ini"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    RunResult r = run_noggin(args, dir, RunOptions{.timeout_s = 60});
    EXPECT_EQ(r.status, 0) << c.args[0] << ": " << r.err;
    EXPECT_FALSE(r.timed_out) << c.args[0];
    fs::remove_all(dir);
  }
}

// A driver with matches to play that gets nowhere ends the run: the autopilot leaves a pause
// opened during play alone (the person who opened it may want it), and after 20 minutes of ticks
// without a finished match the run ends in one line, status 1, its trace whole. A pause opened
// over the end panel does not stop it: it restarts from the pause panel.
TEST(Footguns, ADriverThatGetsNowhereEndsTheRunAndAPauseOverTheEndPanelDoesNotStopIt) {
  const std::vector<std::string> run{"--headless", "--scene", "Game", "--autoplay", "--seed", "4",
                                     "--settings", "s.ini", "--state-every", "100000"};
  // Where the first match's end panel shows.
  std::string probe_dir = temp_dir("stall-probe");
  std::vector<std::string> probe = run;
  for (std::string a : {"--matches", "1", "--trace", "-"}) probe.push_back(a);
  RunResult first = run_noggin(probe, probe_dir, RunOptions{.timeout_s = 120});
  fs::remove_all(probe_dir);
  ASSERT_EQ(first.status, 0) << first.err;
  int panel = -1;
  for (auto& l : first.lines())
    if (json_string(l, "event") == "panel") panel = int(json_number(l, "frame"));
  ASSERT_GT(panel, 0);
  struct Case {
    int pause_at;  // the frame Escape is pressed
    int matches;
    int status;
    int finished;  // matches in the summary
  } cases[] = {
      {300, 1, 1, 0},         // in play: stuck, ended
      {panel + 11, 2, 0, 2},  // over the first match's end panel
  };
  for (const Case& c : cases) {
    std::string dir = temp_dir("stall");
    write(dir + "/pause.jsonl", escape_at(c.pause_at));
    std::vector<std::string> args = run;
    for (std::string a : {std::string("--matches"), std::to_string(c.matches),
                          std::string("--input"), std::string("pause.jsonl"),
                          std::string("--trace"), std::string("t.jsonl")})
      args.push_back(a);
    RunResult r = run_noggin(args, dir, RunOptions{.timeout_s = 120});
    ASSERT_FALSE(r.timed_out) << c.pause_at;
    EXPECT_EQ(r.status, c.status) << c.pause_at << ": " << r.err;
    std::string trace = slurp(dir + "/t.jsonl");
    std::string summary = trace.substr(trace.find("\"event\":\"summary\""));
    EXPECT_NE(summary.find("\"matches\":" + std::to_string(c.finished)), std::string::npos)
        << summary;
    if (c.status == 1) {
      EXPECT_EQ(r.err,
                "noggin: no match finished in 20 minutes of game time (72000 ticks): the run is "
                "stuck and ends\n");
      EXPECT_LT(json_number(summary, "frames"), 72000 + c.pause_at + 10);
      EXPECT_LT(trace.size(), 100000u);
    } else {
      EXPECT_EQ(r.err, "");
    }
    fs::remove_all(dir);
  }
}

// The pause's two debug lines are trace events; on standard error only when asked.
TEST(Footguns, DebugLinesReachStandardErrorOnlyWithVerbose) {
  for (bool verbose : {false, true}) {
    std::string dir = temp_dir("verbose");
    std::vector<std::string> args{"--headless", "--scene", "Game", "--frames", "40", "--settings",
                                  "s.ini", "--input", "pause.jsonl", "--trace", "-"};
    write(dir + "/pause.jsonl",
          "{\"frame\":5,\"type\":\"key\",\"key\":\"Return\",\"down\":true}\n" + escape_at(20));
    if (verbose) args.push_back("--verbose");
    RunResult r = run_noggin(args, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, verbose ? "Game is Paused...\nUnpause\nGame is Paused...\n" : "");
    size_t logs = 0;
    for (auto& l : r.lines()) logs += json_string(l, "event") == "log";
    EXPECT_EQ(logs, 3u) << "the tutorial's pause, its end and the Escape's";
    fs::remove_all(dir);
  }
}

TEST(Footguns, NoDisplayIsSaidInAPlayersWords) {
  std::string dir = temp_dir("nodisplay");
  RunResult r = run_noggin({"--frames", "5", "--settings", "s.ini"}, dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "noggin: no display found: run it on a desktop, or use --headless\n");
  fs::remove_all(dir);
}

// ./dev: its commands listed, an unknown one or a bad job count refused (nothing is built).
TEST(Footguns, TheDevScriptListsItsCommandsAndRefusesWhatItCannotDo) {
  const std::string dev = std::string(NOGGIN_SOURCE_DIR) + "/dev";
  struct Case {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;
    int status;
    std::string says;  // on standard output for status 0, else on standard error
  } cases[] = {
      {{"help"}, {}, 0, "  play [game flags]"},
      {{"--help"}, {}, 0, "  bench [filter flags]  build the benchmarks alone"},
      {{"help"}, {{"NOGGIN_JOBS", "many"}}, 0, "NOGGIN_JOBS sets how many"},
      {{"frob"}, {}, 2, "dev: unknown command 'frob'"},
      {{"bench"}, {{"NOGGIN_JOBS", "0"}}, 2, "NOGGIN_JOBS must be a whole number from 1 to 9999"},
      {{"test"}, {{"NOGGIN_JOBS", "-j8"}}, 2, "not '-j8'"},
  };
  for (const Case& c : cases) {
    std::string dir = temp_dir("dev");
    RunOptions o;
    o.program = dev;
    o.env = c.env;
    o.timeout_s = 30;
    RunResult r = run_noggin(c.args, dir, o);
    EXPECT_EQ(r.status, c.status) << c.args[0] << ": " << r.err;
    const std::string& text = c.status == 0 ? r.out : r.err;
    EXPECT_NE(text.find(c.says), std::string::npos) << c.args[0] << ": " << text;
    if (c.status == 0)
      for (const char* cmd : {"play", "test", "bench", "soak", "web", "help"})
        EXPECT_NE(r.out.find("\n  " + std::string(cmd) + " "), std::string::npos) << cmd;
    fs::remove_all(dir);
  }
}
