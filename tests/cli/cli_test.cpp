// The command line of build/noggin, as a player or a script uses it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "support/run_binary.h"

namespace fs = std::filesystem;

// Counts regular files at any depth; directories add nothing, so 0 means that a run left no file
// behind, even if it made a folder.
static size_t entries(const std::string& dir) {
  size_t n = 0;
  for (auto& e : fs::recursive_directory_iterator(dir)) n += e.is_regular_file();
  return n;
}

// Each case runs in its own fresh directory, so a file left by one command line cannot be counted
// against the next. The cases cover malformed numbers, values out of range, unknown names, flags
// that exclude each other and flags that need --autoplay.
TEST(CommandLine, BadFlagsExitWithStatusTwoAndOneLineBeforeWritingAnything) {
  std::vector<std::vector<std::string>> bad = {
      {"--bogus"},
      {"--frames", "-3"},
      {"--frames"},
      {"--frames", "12x"},
      {"--window", "0x9"},
      {"--window", "1280"},
      {"--set", "x"},
      {"--set", "k=1.5"},
      {"--set", "=3"},
      {"--scene", "Lobby"},
      {"--seconds", "0"},
      {"--seed", "-1"},
      {"--frames", "10", "--seconds", "1"},
      {"--state-every", "0"},
      {"--input"},
      {"--replay", "r.jsonl", "--seed", "3"},
      {"--replay", "r.jsonl", "--autoplay"},
      {"--reaction", "10"},
      {"--autoplay", "--reaction", "-1"},
      {"--autoplay", "--reaction", "31"},
      {"--autoplay", "--reaction"},
      {"--style", "chaser"},
      {"--autoplay", "--style", "goalie"},
      {"--autoplay", "--style"},
      // A value with a line break in it is quoted: the message stays one line.
      {"--scene", "Lob\nby"},
      {"--bogus\nflag"},
      {"--set", "k=1\n2"},
      {"--window", "12\r\n34"},
  };
  for (auto& args : bad) {
    std::string dir = temp_dir("bad");
    std::vector<std::string> full = args;
    // The extra flags name a trace and a settings file, so a run that opened either before
    // checking its arguments would show up in the file count. They go after the bad ones, so a
    // flag listed without its value, such as --frames, is followed by --headless and not by the
    // end of the command line.
    for (std::string extra : {"--headless", "--trace", "t.jsonl", "--settings", "s.ini"})
      full.push_back(extra);
    RunResult r = run_noggin(full, dir);
    EXPECT_EQ(r.status, 2) << args[0];
    // Counting newlines checks both ends of the rule: a silent failure gives 0, and a value such
    // as "Lob\nby" echoed with its raw line break would give 2.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(entries(dir), 0u) << args[0] << ": nothing may be written";
    fs::remove_all(dir);
  }
}

TEST(CommandLine, HelpListsTheFlags) {
  std::string dir = temp_dir("help");
  RunResult r = run_noggin({"--help"}, dir);
  EXPECT_EQ(r.status, 0);
  for (const char* flag : {"--headless", "--frames", "--seconds", "--scene", "--seed", "--settings",
                           "--set", "--window", "--trace", "--screenshot", "--fullscreen",
                           "--version"})
    EXPECT_NE(r.out.find(flag), std::string::npos) << flag;
  fs::remove_all(dir);
}

TEST(CommandLine, VersionPrintsOneLineAndWritesNothing) {
  std::string dir = temp_dir("version");
  RunResult r = run_noggin({"--version", "--settings", "s.ini"}, dir);
  EXPECT_EQ(r.status, 0);
  // rfind with position 0 can match only at the very start, so this is a "starts with" test.
  EXPECT_EQ(r.out.rfind("noggin ", 0), 0u) << r.out;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  EXPECT_EQ(entries(dir), 0u);
  // --fullscreen is for a window; a headless run takes it and draws its frames as asked.
  r = run_noggin({"--headless", "--fullscreen", "--frames", "3", "--settings", "s.ini"}, dir);
  EXPECT_EQ(r.status, 0) << r.err;
  fs::remove_all(dir);
}

// Leaving out --headless is what asks for a window. The status only has to be nonzero here, while
// a bad flag must give exactly 2.
TEST(CommandLine, WithoutADisplayAWindowedRunSaysSoAndFails) {
  std::string dir = temp_dir("nodisplay");
  RunResult r = run_noggin({"--frames", "5", "--settings", "s.ini"}, dir);
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  fs::remove_all(dir);
}

// With "-" as its file the trace goes to standard output, so the events are read from the run's
// result.
TEST(CommandLine, HeadlessRunTracesTheStartUpSceneThenTheMenuHalfASecondLater) {
  std::string dir = temp_dir("startup");
  RunResult r = run_noggin({"--headless", "--frames", "120", "--trace", "-", "--settings", "s.ini",
                            "--seed", "3"},
                           dir);
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> scenes;
  double menu_frame = -1;
  for (auto& l : r.lines()) {
    if (json_string(l, "event") != "scene") continue;
    scenes.push_back(json_string(l, "name"));
    if (scenes.back() == "Menu") menu_frame = json_number(l, "frame");
  }
  // Exactly two scenes in 120 frames; this has to stop the test on failure, because the lines
  // below index both entries.
  ASSERT_EQ(scenes.size(), 2u) << r.out;
  EXPECT_EQ(scenes[0], "Startup");
  EXPECT_EQ(scenes[1], "Menu");
  // Half a second at 60 frames a second is 30 frames; up to two more are allowed for the change of
  // scene.
  EXPECT_GE(menu_frame, 30);
  EXPECT_LE(menu_frame, 32);
  fs::remove_all(dir);
}

TEST(CommandLine, TheAutopilotPlaysFromTheStartUpSceneThroughTheMenu) {
  // Started as a player starts the game: the autopilot taps Play on the menu and plays the match.
  // The cap only keeps a broken run from going on for ever.
  std::string dir = temp_dir("autoplay-menu");
  RunResult r = run_noggin({"--headless", "--autoplay", "--matches", "1", "--seed", "4",
                            "--seconds", "300", "--trace", "-", "--settings", "s.ini"},
                           dir);
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> scenes;
  // Stays at -1 if no summary event is traced, so a run that ends without one fails the check
  // below.
  double matches = -1;
  for (auto& l : r.lines()) {
    const std::string event = json_string(l, "event");
    if (event == "scene") scenes.push_back(json_string(l, "name"));
    if (event == "summary") matches = json_number(l, "matches");
  }
  // The whole list is compared, so going back to the menu or loading a second Game scene would
  // fail too.
  EXPECT_EQ(scenes, (std::vector<std::string>{"Startup", "Menu", "Game"}));
  EXPECT_EQ(matches, 1) << "the match was played to its end";
  fs::remove_all(dir);
}

// The seed field of the start event, as written.
static std::string traced_seed(const RunResult& r) {
  // The digits are cut out as text because a double holds whole numbers exactly only up to 2^53,
  // and a seed can be as large as 18446744073709551615. The result is empty if there is no start
  // event or it has no seed.
  for (auto& l : r.lines()) {
    if (json_string(l, "event") != "start") continue;
    size_t at = l.find("\"seed\":");
    if (at == std::string::npos) return "";
    // Skips the 7 characters of "seed": with its quotes and colon; the value then runs up to the
    // next comma or closing brace.
    at += 7;
    return l.substr(at, l.find_first_of(",}", at) - at);
  }
  return "";
}

TEST(CommandLine, ARunCanBeReplayedFromTheSeedItTraced) {
  // Without --seed the run picks its own; fed back, it plays the same match.
  std::vector<std::string> match{"--headless", "--scene", "Game", "--autoplay", "--frames", "900",
                                 "--trace",    "-",       "--settings", "s.ini"};
  // Two directories, because both runs use the name s.ini: the second must not start from settings
  // the first one stored.
  std::string a_dir = temp_dir("seed-a"), b_dir = temp_dir("seed-b");
  RunResult a = run_noggin(match, a_dir);
  ASSERT_EQ(a.status, 0) << a.err;
  std::string seed = traced_seed(a);
  ASSERT_FALSE(seed.empty()) << a.out;
  // The seed must be written unsigned, since --seed refuses a negative number and the run could
  // not be repeated from it.
  EXPECT_EQ(seed.find('-'), std::string::npos) << seed;
  std::vector<std::string> again = match;
  again.insert(again.end(), {"--seed", seed});
  RunResult b = run_noggin(again, b_dir);
  ASSERT_EQ(b.status, 0) << b.err;
  // The traces must match byte for byte, so anything that differs from run to run, such as the
  // time of day, would break this if it were traced.
  EXPECT_EQ(a.out, b.out);
  // The largest seed the flag takes comes back as given.
  RunResult c = run_noggin({"--headless", "--frames", "1", "--trace", "-", "--settings", "s.ini",
                            "--seed", "18446744073709551615"},
                           a_dir);
  ASSERT_EQ(c.status, 0) << c.err;
  EXPECT_EQ(traced_seed(c), "18446744073709551615");
  fs::remove_all(a_dir);
  fs::remove_all(b_dir);
}

// The directory starts with no settings file, and three seconds leave ample time after the menu
// appears at about frame 30. The list is compared whole, so an extra key, a repeated one or
// another order fails.
TEST(CommandLine, MenuStoresTheFourOptionKeysAsZeroInOrder) {
  std::string dir = temp_dir("menu");
  RunResult r = run_noggin({"--headless", "--seconds", "3", "--trace", "-", "--settings", "s.ini"}, dir);
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> keys;
  for (auto& l : r.lines())
    if (json_string(l, "event") == "setting") {
      keys.push_back(json_string(l, "key"));
      EXPECT_EQ(json_number(l, "value"), 0);
    }
  std::vector<std::string> want{"selectedAvatar", "TimeMinutes", "ScoreLimit", "FieldIndex"};
  EXPECT_EQ(keys, want);
  fs::remove_all(dir);
}

TEST(CommandLine, ADamagedSettingsFileIsKeptBesideAndTheRunGoesOn) {
  std::string dir = temp_dir("damaged");
  {
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the program starts.
    std::ofstream(dir + "/s.ini") << "selectedAvatar=\x7f\x7f garbage";
  }
  RunResult r = run_noggin({"--headless", "--frames", "40", "--settings", "s.ini"}, dir);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("damaged"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(dir + "/s.ini.damaged"));
  // The copy must hold the same bytes as the damaged file, so that nothing of the player's
  // settings is lost.
  EXPECT_EQ(slurp(dir + "/s.ini.damaged"), "selectedAvatar=\x7f\x7f garbage");
  fs::remove_all(dir);
}

TEST(CommandLine, SetStoresIntegersBeforeTheFirstScene) {
  std::string dir = temp_dir("set");
  RunResult r = run_noggin({"--headless", "--frames", "1", "--settings", "s.ini", "--set",
                            "Tutorial=1", "--set", "FieldIndex=-5", "--trace", "-"},
                           dir);
  ASSERT_EQ(r.status, 0) << r.err;
  std::string text = slurp(dir + "/s.ini");
  EXPECT_NE(text.find("Tutorial=1"), std::string::npos);
  EXPECT_NE(text.find("FieldIndex=-5"), std::string::npos);
  auto lines = r.lines();
  // Positions are stored plus one, which leaves 0 to mean "not found yet" even when the event is
  // on the first line of the trace.
  size_t first_scene = 0, first_set = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!first_scene && json_string(lines[i], "event") == "scene") first_scene = i + 1;
    if (!first_set && json_string(lines[i], "event") == "setting") first_set = i + 1;
  }
  EXPECT_LT(first_set, first_scene);
  fs::remove_all(dir);
}

TEST(CommandLine, HeadlessScreenshotsHaveTheWindowSize) {
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{2340, 1080}}) {
    std::string dir = temp_dir("shot");
    std::vector<std::string> args{"--headless", "--frames", "60", "--settings", "s.ini",
                                  "--screenshot", "shot.png"};
    // 1280x720 is the default size, so that case passes no --window and checks the default itself.
    if (w != 1280) {
      args.push_back("--window");
      args.push_back(std::to_string(w) + "x" + std::to_string(h));
    }
    RunResult r = run_noggin(args, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string png = slurp(dir + "/shot.png");
    // The width and height fill bytes 16 to 23 of a PNG, after the 8-byte signature and the length
    // and type of the first chunk; a shorter file would be read past its end.
    ASSERT_GT(png.size(), 24u);
    ASSERT_EQ(png.substr(1, 3), "PNG");
    // PNG stores its numbers with the highest byte first: 1280 is 00 00 05 00, and 5 << 8 gives
    // 1280. Each char goes through uint8_t first, because where char is signed a byte of 0x80 or
    // more would spread its sign over the higher bits.
    auto be32 = [&](size_t at) {
      return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
             (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3]));
    };
    EXPECT_EQ(be32(16), uint32_t(w));
    EXPECT_EQ(be32(20), uint32_t(h));
    fs::remove_all(dir);
  }
}
