/*
 * Turns the command line into an Options that app::run can act on, or into a message and an exit
 * status. read_command_line hands the arguments to parse_options, which fills the caller's Options
 * one flag at a time and stops at the first bad one. Rules between flags wait until the whole line
 * has been read, so they hold whatever order the flags came in. A --set key is looked up in
 * known_setting_keys, and nearest_setting_key supplies the suggestion when it is not there.
 * Markers such as seed_given sit beside the values because a default alone cannot show whether a
 * flag was used.
 */
#include "app/options.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/standins.h"
#include "controls/handed_layout.h"
#include "engine/output_file.h"
#include "engine/settings.h"
#include "match/cup.h"
#include "match/match_options.h"
#include "match/match_records.h"
#include "menu/sound_options.h"

#ifndef NOGGIN_VERSION
// A build may define this itself; version_line() appends it to a std::string, so it has to be a
// string literal and not a bare number.
#define NOGGIN_VERSION "0"
#endif

namespace app {

// Two checks share this text: parse_options refuses a headless run that names no possible end, and
// start() refuses one whose --input script turns out to hold no End event, which is known only
// once the script is read.
const char* const kNoEndMessage =
    "a headless run needs an end: --frames N, --seconds S, --matches N with --autoplay or "
    "--fuzz, an --input script with an \"end\" line, or --replay";

// The list is built on the first call and kept from then on, so the returned reference stays valid
// and callers may search it in place.
const std::vector<std::string>& known_setting_keys() {
  static const std::vector<std::string> known = [] {
    // --set refuses a key that is missing here, so a newly stored setting has to be added.
    // WindowWidth, WindowHeight and Fullscreen are spelled out again in run.cpp's window_keys, and
    // the two spellings must stay equal.
    std::vector<std::string> k = {keys::selectedAvatar, keys::TimeMinutes, keys::ScoreLimit,
                                  keys::FieldIndex,     keys::Tutorial,    keys::BotLevel,
                                  keys::Muted,          keys::MusicVolume, keys::EffectsVolume,
                                  keys::LeftHanded,     "WindowWidth",     "WindowHeight",
                                  "Fullscreen",         keys::Haptics,
                                  cup::kStageKey,       cup::kPlayingKey,       keys::Players};
    for (const std::string& u : cup::unlock_keys()) k.push_back(u);
    // One key for each pair of field and level, named by records::key, so a change of kLevels
    // needs no edit here.
    for (const char* field : {"Wins", "Losses", "GoalsFor", "GoalsAgainst", "BestMargin",
                              "BestStreak", "Streak"})
      for (int level = 0; level < records::kLevels; ++level) k.push_back(records::key(field, level));
    return k;
  }();
  return known;
}

// Edits (insert, delete, change) from a to b, letters compared without case.
static size_t edit_distance(const std::string& a, const std::string& b) {
  auto low = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  // One row of the usual edit table is enough: when round i starts, row[j] holds the edits from
  // the first i-1 letters of a to the first j of b. It begins as 0, 1, 2, ... because making j
  // letters from nothing takes j inserts.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diag = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // The old row[j] is saved before it is overwritten, as the next column needs it for its
      // diagonal. For "Mute" to "Muted" the last cell is the least of 2+1 (delete), 0+1 (insert)
      // and 1+1 (change e to d), which is 1.
      size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (low(a[i - 1]) != low(b[j - 1]))});
      diag = up;
    }
  }
  return row[b.size()];
}

std::string nearest_setting_key(const std::string& key) {
  std::string best;
  // Starting from the largest value means the first key is always taken, so a suggestion comes
  // back however far off the typed key is. The strict < below keeps the earlier key on a tie.
  // "windowwidth" is 0 edits from "WindowWidth", so a key refused only for its case gets its
  // proper spelling back.
  size_t best_d = SIZE_MAX;
  for (const std::string& k : known_setting_keys())
    if (size_t d = edit_distance(key, k); d < best_d) best_d = d, best = k;
  return best;
}

bool settings_folder_exists(const std::string& path, std::string* error) {
  // The folder is taken from what resolve_links returns, not from the path as typed, so a linked
  // settings file is judged by where the link leads.
  std::filesystem::path dir = std::filesystem::path(engine::resolve_links(path)).parent_path();
  std::error_code ec;
  // An empty folder part, as a bare file name has, means the current directory and counts as
  // present. The error_code overload does not throw: a folder that cannot be queried is treated
  // like a missing one. On that path error is written through, so it must not be null.
  if (dir.empty() || std::filesystem::is_directory(dir, ec)) return true;
  *error = "cannot write " + engine::quote(path) + " (" + std::strerror(ENOENT) + ")";
  return false;
}

std::string version_line() { return std::string("noggin ") + NOGGIN_VERSION + "\n"; }

std::optional<int> read_command_line(int argc, char** argv, Options& out) {
  // The program's name in argv[0] is skipped, which needs argc to be at least 1.
  ParseResult parsed = parse_options(std::vector<std::string>(argv + 1, argv + argc), out);
  switch (parsed.status) {
    case ParseStatus::Help:
      std::fputs(usage().c_str(), stdout);
      return 0;
    case ParseStatus::Version:
      std::fputs(version_line().c_str(), stdout);
      return 0;
    case ParseStatus::Error:
      std::fprintf(stderr, "noggin: %s\n", engine::one_line(parsed.error).c_str());
      return 2;
    case ParseStatus::Ok:
      break;
  }
  // No value means play. Help and version return 0, which is still a value, so the caller must
  // test whether the optional is set, not what it holds.
  return std::nullopt;
}

std::string usage() {
  // The text starts right after the opening parenthesis, so no blank line is printed first, and a
  // closing parenthesis followed by a double quote inside it would end the literal early. Defaults
  // are typed in by hand: 1280x720 and 30 repeat Options, and the address repeats
  // kDefaultLinkBase, so they change together.
  return R"(Usage: noggin [options]

Football for two big heads: you on the left, the bot on the right.

Options:
  --headless          no window and no sound; one 1/60 s tick a frame, as fast as possible
                      (a window keeps the real clock: 60 ticks a second at any frame rate);
                      it needs an end: --frames, --seconds, --matches, an --input script's
                      "end" line, or --replay
  --frames N          quit after N ticks of 1/60 s, in a window as headless
  --seconds S         quit after S seconds of ticks (S x 60 ticks)
  --scene NAME        start in "Menu" or "Game" instead of the start-up scene
  --seed N            seed of the game's random numbers (a match replays exactly)
  --settings FILE     stored settings file (default: the per-user preference folder)
  --set KEY=VALUE     store an integer setting before the first scene (repeatable; KEY is
                      one the game keeps, like BotLevel or Muted)
  --window WxH        window size, and the frame size when headless (default: the size the
                      window had when the game last closed, else 1280x720)
  --safe-area L,T,R,B keep the controls and the HUD inside these insets (pixels of the frame:
                      left, top, right, bottom), as on a screen with a notch
  --fullscreen        open full screen (F11 or Alt+Enter toggles; the choice is remembered)
  --trace FILE        write one JSON event a line to FILE ("-" for standard output)
  --screenshot FILE   write the last drawn frame as PNG when the program quits
  --idle              dismiss the tutorial card once, then leave the human side alone
  --autoplay          a built-in autopilot plays the human side through the on-screen controls
  --matches N         with --autoplay or --fuzz: restart after each match, quit after N
  --cup               with --autoplay: it plays the cup from the menu (CUP, then the cup
                      panel's Play), each stage after the last, lost ones again
  --reaction F        with --autoplay: its reaction time in frames (default 10)
  --style NAME        with --autoplay: how it plays: autopilot (default), chaser (runs at the
                      ball), keeper (holds near its goal, clears, counters) or novice (late,
                      misjudges the ball, sometimes the wrong button, pauses)
  --fuzz              random presses, drags and keys instead of sensible play
  --input FILE        apply scripted input: JSON lines, each at the frame it names
  --record FILE       write every input event the game receives, replayable with --replay
  --replay FILE       play a recording back: its seed, window, scene, settings and input
                      (FILE may also be a replay link's text, "...#r=...")
  --state-every N     frames between "state" trace events (default 30)
  --save-replay FILE  write the last goal replayed in the game (R, or its control, after a goal)
                      as a recording that --replay plays
  --replay-link FILE  print a link that carries a saved replay (from --save-replay), then quit:
                      the page opened at it plays the goal; --replay takes the link too
  --link-base URL     with --replay-link: the page's address the link starts with
                      (default http://127.0.0.1:8060/, where ./dev web serves it)
  --art-sheet FILE    write a PNG of every avatar, arena, button and effect, then quit
  --verbose           print the debug log's lines ("Game is Paused...", "Unpause") on
                      standard error too (the trace always has them)
  --version           the game's version
  --help              this text
)";
}

static bool parse_i64(const std::string& s, int64_t& v) {
  // from_chars stops at the first character it cannot use, so the end pointer is compared as well:
  // "12x" reads 12 but is refused. A leading minus is accepted, a plus or a space is not, and a
  // number too large for 64 bits comes back as an error.
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

static bool parse_u64(const std::string& s, uint64_t& v) {
  // A sign is refused outright, so "-1" can never stand for a huge unsigned seed.
  if (s.empty() || s[0] == '-' || s[0] == '+') return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

static bool parse_double(const std::string& s, double& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars also reads "inf" and "nan" as numbers; isfinite turns them away, since a NaN would
  // pass the range comparisons of --seconds.
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty() && std::isfinite(v);
}

ParseResult parse_options(const std::vector<std::string>& args, Options& out) {
  auto fail = [](std::string msg) { return ParseResult{ParseStatus::Error, std::move(msg)}; };
  // --frames and --seconds both write out.frames, so the field cannot tell afterwards whether both
  // were given.
  bool saw_frames = false, saw_seconds = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the flag's value and moves i past it, so the loop does not read
    // it as a flag. Its look is not checked, which lets "-" through for --trace.
    auto value = [&](std::string& v) -> bool {
      if (i + 1 >= args.size()) return false;
      v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      out.help = true;
      // Returns at once: later arguments are not looked at, while a bad one earlier on has already
      // ended the parse with its own error.
      return {ParseStatus::Help, {}};
    } else if (a == "--version") {
      out.version = true;
      return {ParseStatus::Version, {}};
    } else if (a == "--fullscreen") {
      out.fullscreen = true;
    } else if (a == "--headless") {
      out.headless = true;
    } else if (a == "--idle") {
      out.idle = true;
    } else if (a == "--autoplay") {
      out.autoplay = true;
    } else if (a == "--cup") {
      out.cup = true;
    } else if (a == "--fuzz") {
      out.fuzz = true;
    } else if (a == "--verbose") {
      out.verbose = true;
    } else if (a == "--frames") {
      int64_t n;
      if (!value(v)) return fail("--frames needs a number of frames");
      // 0 is refused because in Options it means run until quit.
      if (!parse_i64(v, n) || n <= 0) return fail("--frames needs a whole number from 1 to 9223372036854775807, not " + engine::quote(v));
      out.frames = n;
      saw_frames = true;
    } else if (a == "--seconds") {
      double s;
      if (!value(v)) return fail("--seconds needs a number of seconds");
      if (!parse_double(v, s) || s <= 0 || s > 1e7) return fail("--seconds needs a number above 0 and at most 10000000, not " + engine::quote(v));
      // Seconds become ticks at 60 a second: 2.5 gives 150. A tiny value such as 0.001 rounds to
      // 0, which would mean no limit, so it is raised to 1. The cap of 1e7 keeps the product at
      // 600000000, well inside int64_t.
      out.frames = std::max<int64_t>(1, int64_t(std::llround(s * 60)));
      saw_seconds = true;
    } else if (a == "--scene") {
      if (!value(v)) return fail("--scene needs a scene name (Menu or Game)");
      if (v != "Menu" && v != "Game" && v != "Startup")
        return fail("--scene must be Menu or Game, not " + engine::quote(v));
      out.scene = v;
    } else if (a == "--seed") {
      uint64_t n;
      if (!value(v)) return fail("--seed needs a number");
      if (!parse_u64(v, n)) return fail("--seed needs a whole number from 0 to 18446744073709551615, not " + engine::quote(v));
      out.seed = n;
      // Lets the --replay check below tell a typed seed from none; 0 is a valid seed and cannot
      // serve as the sign.
      out.seed_given = true;
    } else if (a == "--settings") {
      // An empty name is refused here and for the other file options because an empty string in
      // Options means the option was not given, so the request would be dropped without a word.
      if (!value(v) || v.empty()) return fail("--settings needs a file name");
      out.settings_file = v;
    } else if (a == "--set") {
      if (!value(v)) return fail("--set needs KEY=VALUE");
      // The split is at the first '='. Without one the whole argument stands as the key, and the
      // check below then refuses it.
      size_t eq = v.find('=');
      std::string key = eq == std::string::npos ? v : v.substr(0, eq);
      if (eq == std::string::npos || !engine::Settings::valid_key(key))
        return fail("--set needs KEY=VALUE with a key of letters, digits, '_', '-' or '.', not " + engine::quote(v));
      // The lookup is exact, case included, and comes before the number is parsed, so a mistyped
      // key is reported ahead of a bad value.
      const auto& known = known_setting_keys();
      if (std::find(known.begin(), known.end(), key) == known.end())
        return fail("--set: the game keeps no setting " + engine::quote(key) + "; did you mean " +
                    nearest_setting_key(key) + "?");
      auto n = engine::Settings::parse_int(v.substr(eq + 1));
      if (!n)
        return fail("--set " + key + " needs a whole number from -2147483648 to 2147483647, not " +
                    engine::quote(v.substr(eq + 1)));
      // Repeats are kept in order; start() stores them one after another, so the last value for a
      // key is the one that stays.
      out.sets.emplace_back(key, *n);
    } else if (a == "--window") {
      if (!value(v)) return fail("--window needs WxH, like 1280x720");
      // The split is at the first 'x': "1280x720" gives 1280 and 720, while "1280x720x2" fails
      // because "720x2" is not a number. The sides are read as 64-bit and checked before the casts
      // to int below, so nothing is cut off.
      size_t x = v.find('x');
      int64_t w = 0, h = 0;
      if (x == std::string::npos || !parse_i64(v.substr(0, x), w) || !parse_i64(v.substr(x + 1), h) ||
          w < 16 || h < 16 || w > 16384 || h > 16384)
        return fail("--window needs WxH with sides from 16 to 16384, like 1280x720, not " + engine::quote(v));
      out.width = int(w);
      out.height = int(h);
      out.window_given = true;
    } else if (a == "--safe-area") {
      if (!value(v)) return fail("--safe-area needs L,T,R,B in pixels, like 47,0,47,21");
      std::array<int, 4> sides{};
      size_t at = 0;
      bool ok = true;
      // Each pass reads one side and moves at past its comma; the fourth takes the rest of the
      // text. For "47,0,47,21" at goes 3, 5, 8 and then 11, one past the length of 10. With too
      // few commas find fails, and with a fifth number the last piece holds a comma, so neither
      // parses.
      for (int k = 0; k < 4 && ok; ++k) {
        size_t comma = k < 3 ? v.find(',', at) : v.size();
        int64_t n = -1;
        ok = comma != std::string::npos && parse_i64(v.substr(at, comma - at), n) && n >= 0 &&
             n <= 4096;
        sides[size_t(k)] = int(n);
        at = comma + 1;
      }
      if (!ok || at != v.size() + 1)
        return fail("--safe-area needs four whole numbers of pixels from 0 to 4096, L,T,R,B like 47,0,47,21, not " + engine::quote(v));
      out.safe_area = sides;
    } else if (a == "--trace") {
      if (!value(v) || v.empty()) return fail("--trace needs a file name, or - for standard output");
      out.trace_file = v;
    } else if (a == "--screenshot") {
      if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
      out.screenshot_file = v;
    } else if (a == "--art-sheet") {
      if (!value(v) || v.empty()) return fail("--art-sheet needs a file name");
      out.art_sheet_file = v;
    } else if (a == "--input") {
      if (!value(v) || v.empty()) return fail("--input needs a file name");
      out.input_file = v;
    } else if (a == "--save-replay") {
      if (!value(v) || v.empty()) return fail("--save-replay needs a file name");
      out.save_replay_file = v;
    } else if (a == "--record") {
      if (!value(v) || v.empty()) return fail("--record needs a file name");
      out.record_file = v;
    } else if (a == "--replay") {
      if (!value(v) || v.empty()) return fail("--replay needs a file name or a replay link");
      out.replay_file = v;
    } else if (a == "--replay-link") {
      if (!value(v) || v.empty()) return fail("--replay-link needs a file name");
      out.replay_link_file = v;
    } else if (a == "--link-base") {
      if (!value(v) || v.empty()) return fail("--link-base needs the page's address");
      // replay_link puts the recording after its own '#', and recording_from_link ends the payload
      // at white space, so the base may hold neither.
      if (v.find_first_of("# \t\r\n") != std::string::npos)
        return fail("--link-base needs an address without a fragment or spaces, not " + engine::quote(v));
      out.link_base = v;
    } else if (a == "--state-every") {
      int64_t n;
      if (!value(v)) return fail("--state-every needs a number of frames");
      if (!parse_i64(v, n) || n <= 0 || n > 1000000)
        return fail("--state-every needs a whole number of frames from 1 to 1000000, not " + engine::quote(v));
      out.state_every = int(n);
      // A replay takes its interval from the recording unless this is set, so a typed value equal
      // to the default still counts.
      out.state_every_given = true;
    } else if (a == "--reaction") {
      int64_t n;
      if (!value(v)) return fail("--reaction needs a number of frames");
      // 0 is a real reaction time, which is why the unset value in Options is -1 and the check
      // after the loop is >= 0.
      if (!parse_i64(v, n) || n < 0 || n > 30) return fail("--reaction needs a whole number of frames from 0 to 30, not " + engine::quote(v));
      out.reaction = int(n);
    } else if (a == "--style") {
      if (!value(v)) return fail("--style needs a name: " + style_names());
      if (!style_by_name(v)) return fail("--style needs one of " + style_names() + ", not " + engine::quote(v));
      out.style = v;
    } else if (a == "--matches") {
      int64_t n;
      if (!value(v)) return fail("--matches needs a number of matches");
      if (!parse_i64(v, n) || n <= 0 || n > 1000000) return fail("--matches needs a whole number from 1 to 1000000, not " + engine::quote(v));
      out.matches = int(n);
    } else {
      return fail("unknown option " + engine::quote(a) + " (see --help)");
    }
  }
  if (saw_frames && saw_seconds) return fail("--frames and --seconds cannot be used together");
  // The rules from here on need the whole line, and the first one broken is the one reported.
  if (!out.link_base.empty() && out.replay_link_file.empty())
    return fail("--link-base goes with --replay-link");
  if (out.matches > 0 && !out.autoplay && !out.fuzz)
    return fail("--matches goes with --autoplay or --fuzz");
  if (out.reaction >= 0 && !out.autoplay) return fail("--reaction goes with --autoplay");
  if (!out.style.empty() && !out.autoplay) return fail("--style goes with --autoplay");
  if (out.cup && !out.autoplay) return fail("--cup goes with --autoplay");
  // The three flags are counted as 0 or 1 each, so a sum above 1 means that two drivers were asked
  // for.
  int drivers = int(out.idle) + int(out.autoplay) + int(out.fuzz);
  if (drivers > 1) return fail("--idle, --autoplay and --fuzz cannot be combined");
  // A headless run nobody watches must stop by itself (a script's end is read with the script).
  if (out.headless && out.frames == 0 && out.matches == 0 && out.replay_file.empty() &&
      out.input_file.empty() && out.art_sheet_file.empty() && out.replay_link_file.empty())
    return fail(kNoEndMessage);
  // Checked here because start() overwrites seed, size, scene and sets from the recording's
  // header, so typed values would be lost in silence. The chain names the first clash in its own
  // order, not in the order typed. --matches, --reaction and --style need no entry: by now they
  // imply --autoplay or --fuzz, which are listed.
  if (!out.replay_file.empty()) {
    // A recording brings the run's seed, window, first scene, settings and every input event.
    const char* clash = out.seed_given          ? "--seed"
                        : out.window_given      ? "--window"
                        : !out.scene.empty()    ? "--scene"
                        : !out.sets.empty()     ? "--set"
                        : !out.settings_file.empty() ? "--settings"
                        : out.idle              ? "--idle"
                        : out.autoplay          ? "--autoplay"
                        : out.cup               ? "--cup"
                        : out.fuzz              ? "--fuzz"
                        : !out.input_file.empty() ? "--input"
                        : out.safe_area         ? "--safe-area"
                                                : nullptr;
    if (clash)
      return fail(std::string(clash) +
                  " cannot be used with --replay: the recording brings its own seed, window, "
                  "safe area, scene, settings and input");
  }
  return {};
}

}  // namespace app
