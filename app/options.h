// The command line of build/noggin.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  int64_t frames = 0;  // 0: run until quit
  std::string scene;   // empty: the start-up scene
  std::optional<uint64_t> seed;
  std::string settings_file;
  std::vector<std::pair<std::string, int>> sets;
  int width = 1280, height = 720;
  // --safe-area: insets in pixels of the frame, left, top, right, bottom (none: the platform's).
  std::optional<std::array<int, 4>> safe_area;
  bool fullscreen = false;
  std::string trace_file;
  std::string screenshot_file;
  std::string art_sheet_file;
  bool idle = false;
  bool autoplay = false;
  bool cup = false;   // with autoplay: it plays the cup (CUP in the menu) instead of single matches
  int matches = 0;  // with autoplay: play this many, then quit (0: keep playing)
  int reaction = -1;  // with autoplay: its reaction time in frames (-1: its own)
  std::string style;  // with autoplay: its style of play by name (empty: the autopilot's)
  bool fuzz = false;
  std::string input_file;   // --input: scripted events, JSON lines
  std::string record_file;  // --record: every input event the game receives
  std::string replay_file;  // --replay: a recording to play back
  std::string save_replay_file;  // --save-replay: the last instant replay, as a recording
  std::string replay_link_file;  // --replay-link: print the link of a saved replay, then quit
  std::string link_base;         // --link-base: the page's address a link starts with
  int state_every = 30;     // frames between "state" trace events
  bool state_every_given = false;
  bool window_given = false, seed_given = false;
  bool verbose = false;    // --verbose: the debug log's lines on standard error too
  bool help = false;
  bool version = false;
};

enum class ParseStatus { Ok, Help, Version, Error };

struct ParseResult {
  ParseStatus status = ParseStatus::Ok;
  std::string error;  // one line, for a bad flag or value
};

ParseResult parse_options(const std::vector<std::string>& args, Options& out);
std::string usage();
// Every key the game stores or reads, the keys --set may name.
const std::vector<std::string>& known_setting_keys();
// The known key nearest to `key` (by edits, any case), for a mistyped --set.
std::string nearest_setting_key(const std::string& key);
// False, with the reason an output gives, when the folder of a --settings file is missing: the
// settings file follows the rule of every output (a missing folder is refused, not made).
bool settings_folder_exists(const std::string& path, std::string* error);
// What a headless run is told when nothing would end it.
extern const char* const kNoEndMessage;
// "noggin 0.1", the game's name and version.
std::string version_line();
// Reads the command line into `out` and answers what needs no run: the help or the version on
// standard output (status 0), a bad flag or value in one line on standard error (status 2).
// The status to exit with, or nothing when the game should run.
std::optional<int> read_command_line(int argc, char** argv, Options& out);

}  // namespace app
