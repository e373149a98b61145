#include "app/run.h"

#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "app/drivers.h"
#include "app/input_script.h"
#include "app/replay_link.h"
#include "app/stop_signals.h"
#include "app/tally.h"
#include "art/catalog.h"
#include "engine/engine.h"
#include "engine/link_codec.h"
#include "engine/output_file.h"
#include "scenes/scenes.h"

namespace app {

static void say(const std::string& line) {
  std::fprintf(stderr, "noggin: %s\n", engine::one_line(line).c_str());
}

// The window's size and full-screen state when the game last closed.
namespace window_keys {
constexpr const char* Width = "WindowWidth";
constexpr const char* Height = "WindowHeight";
constexpr const char* Fullscreen = "Fullscreen";
}  // namespace window_keys

static std::string settings_file(const Options& o, const PlatformHooks& hooks) {
  if (!o.settings_file.empty()) return o.settings_file;
  std::string dir = hooks.pref_path ? hooks.pref_path() : std::string();
  return dir.empty() ? std::string() : dir + "settings.ini";
}

// A windowed start opens as the window was left, unless the command line says otherwise.
static Options with_remembered_window(Options o, const std::string& file) {
  if (o.headless || file.empty()) return o;
  int w = 0, h = 0, full = 0;
  for (auto& [key, value] : engine::Settings::peek(file)) {
    if (key == window_keys::Width) w = value;
    if (key == window_keys::Height) h = value;
    if (key == window_keys::Fullscreen) full = value;
  }
  if (!o.window_given && w >= 320 && h >= 240 && w <= 16384 && h <= 16384) {
    o.width = w;
    o.height = h;
  }
  if (full != 0) o.fullscreen = true;  // as every on-off key: anything but 0 is on
  return o;
}

// Stored without a trace line: how a window was left is not part of a match.
static void remember_window(engine::Engine& eng, const engine::Platform& platform) {
  std::optional<engine::Platform::WindowState> w = platform.window_state();
  if (!w) return;
  engine::Settings& s = eng.settings();
  s.set_tracing(false);
  if (w->width > 0 && w->height > 0) {
    s.set_int(window_keys::Width, w->width);
    s.set_int(window_keys::Height, w->height);
  }
  s.set_int(window_keys::Fullscreen, w->fullscreen ? 1 : 0);
  s.set_tracing(true);
}

// A driver with matches to play that finishes none in this many minutes of ticks is stuck: the
// autopilot plays straight on (the longest match lasts 10 minutes); random input wanders the
// menu and the pause at will (over 630 seeded runs of two matches, the longest wait for a
// match was 64,664 ticks, 18 minutes), so it is given three times as long.
constexpr int kStallMinutesAutopilot = 20;
constexpr int kStallMinutesFuzz = 60;

static uint64_t fresh_seed() {
  std::random_device rd;
  return (uint64_t(rd()) << 32) ^ rd();
}

static const char* driver_name(const Options& o) {
  return o.autoplay ? "autopilot" : o.fuzz ? "fuzz" : o.idle ? "idle" : "";
}

// What a run keeps beside the engine until it finishes: its outputs, scripts and tallies.
struct Session::Parts {
  engine::OutputFile trace_file, shot_file;
  Recorder recorder;
  bool recording = false;
  std::unique_ptr<ScriptFeeder> feeder;
  MatchTally replay_tally;
  bool replay_summary = false;
  // --save-replay: the last instant replay shown, as a recording.
  engine::OutputFile saved_replay_file;
  std::string last_replay;
  // With --matches: the matches finished so far and the tick of the last one, to end a run
  // whose driver gets nowhere.
  MatchTally progress;
  int64_t progress_tick = 0;
  int stall_minutes = 0;
  bool stalled = false;
  std::string mismatch;  // why a replay is not the match its recording was made of
};

Session::Session() = default;
Session::~Session() = default;

// Writes --art-sheet; the exit status.
static int write_art_sheet(const Options& g, const PlatformHooks& hooks) {
  std::string error;
  engine::OutputFile sheet_file;
  if (!sheet_file.open(g.art_sheet_file, &error)) {
    say(error);
    return 2;
  }
  std::string png;
  if (!hooks.encode_png || !hooks.encode_png(art::contact_sheet(), &png)) {
    say("cannot make the art sheet");
    return 1;
  }
  sheet_file.write(png);
  if (!sheet_file.commit(&error)) {
    say(error);
    return 1;
  }
  return 0;
}

// What names a file whatever the path to it (a link, "./x", "a/../x"): its device and number
// when it exists, else the path it would be made at. Empty for what is written straight (a
// device or a pipe), which several outputs may share.
static std::string file_identity(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return {};
    return "file " + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
  }
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(engine::resolve_links(path), ec);
  p = std::filesystem::weakly_canonical(p, ec);
  return "path " + p.string();
}

// Two outputs on one file would leave only the last one written, and an output on an input
// would write over it: refused before anything is read or written. The error, or empty.
static std::string same_file_error(const Options& o, const std::string& settings_path) {
  struct Place {
    const char* flag;
    std::string path;
    bool writes;
  };
  const Place places[] = {
      {"--trace", o.trace_file == "-" ? std::string() : o.trace_file, true},
      {"--screenshot", o.screenshot_file, true},
      {"--record", o.record_file, true},
      {"--save-replay", o.save_replay_file, true},
      {"--settings", settings_path, true},
      {"--input", o.input_file, false},
      {"--replay", is_replay_link(o.replay_file) ? std::string() : o.replay_file, false},
  };
  std::vector<std::pair<const Place*, std::string>> seen;
  for (const Place& p : places) {
    if (p.path.empty()) continue;
    std::string id = file_identity(p.path);
    if (id.empty()) continue;
    for (auto& [other, other_id] : seen)
      if (other_id == id && (p.writes || other->writes))
        return std::string(other->flag) + " and " + p.flag + " name the same file (" +
               engine::quote(other->path) + " and " + engine::quote(p.path) +
               "): each needs its own";
    seen.emplace_back(&p, id);
  }
  return {};
}

// Prints --replay-link's link; the exit status. The file must be a recording this game plays:
// a link is only made of what it can replay.
static int print_replay_link(const Options& g) {
  std::string error;
  Script script;
  if (!read_script(g.replay_link_file, true, script, error)) {
    say(error);
    return 2;
  }
  std::ifstream in(g.replay_link_file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    say("cannot read " + g.replay_link_file);
    return 2;
  }
  if (text.size() > engine::kMaxLinkText) {
    say(g.replay_link_file + " is too long for a link (more than " +
        std::to_string(engine::kMaxLinkText >> 20) + " MB)");
    return 2;
  }
  const std::string link =
      replay_link(g.link_base.empty() ? kDefaultLinkBase : g.link_base, text);
  std::fwrite(link.data(), 1, link.size(), stdout);
  std::fputc('\n', stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

// Exit statuses: 2 for a bad script or a path that cannot serve (like a bad flag: nothing has
// been read, set aside or written), 1 for a failure once the run is under way.
std::unique_ptr<Session> start(const Options& given, const PlatformHooks& hooks, int* status) {
  const Options& g = given;
  std::string error;
  *status = 0;
  if (!g.art_sheet_file.empty()) {
    *status = write_art_sheet(g, hooks);
    return nullptr;
  }
  if (!g.replay_link_file.empty()) {
    *status = print_replay_link(g);
    return nullptr;
  }
  auto session = std::make_unique<Session>();
  session->parts = std::make_unique<Session::Parts>();
  Session::Parts& parts = *session->parts;
  // Every early end below: the status, and no session.
  auto fail = [&](int code) {
    *status = code;
    return std::unique_ptr<Session>();
  };

  // (The per-user settings file is not asked for here: finding it makes its folder.)
  if (std::string e = same_file_error(given, given.replay_file.empty() ? given.settings_file
                                                                        : std::string());
      !e.empty()) {
    say(e);
    return fail(2);
  }
  // Scripts are read whole before anything starts: a bad line stops the run with nothing
  // written.
  Options o = given;
  Script input, replay;
  if (!o.input_file.empty() && !read_script(o.input_file, false, input, error)) {
    say(error);
    return fail(2);
  }
  if (o.headless && o.frames == 0 && o.matches == 0 && o.replay_file.empty() &&
      std::none_of(input.events.begin(), input.events.end(),
                   [](const ScriptEvent& e) { return e.type == ScriptEvent::Type::End; })) {
    say(kNoEndMessage);
    return fail(2);
  }
  const bool replaying = !o.replay_file.empty();
  if (replaying) {
    bool read = false;
    if (is_replay_link(o.replay_file)) {
      std::string why;
      std::optional<std::string> text = recording_from_link(o.replay_file, &why);
      if (!text) {
        say("--replay: " + why);
        return fail(2);
      }
      read = read_script_text("the replay link", *text, true, replay, error);
    } else {
      read = read_script(o.replay_file, true, replay, error);
    }
    if (!read) {
      say(error);
      return fail(2);
    }
    const RecordHeader& h = *replay.header;
    o.seed = h.seed;
    o.width = h.width;
    o.height = h.height;
    o.scene = h.scene;
    o.sets = h.sets;
    if (!o.state_every_given) o.state_every = h.state_every;
  }

  // So is every path, before anything is read, set aside or written: the outputs are opened (a
  // new file is made beside its target and put in place only once it is whole), the settings
  // file must be a file.
  engine::OutputFile& trace_file = parts.trace_file;
  engine::OutputFile& shot_file = parts.shot_file;
  if (o.trace_file == "-") {
    trace_file.open_stdout();
  } else if (!o.trace_file.empty() && !trace_file.open(o.trace_file, &error)) {
    say(error);
    return fail(2);
  }
  if (!o.screenshot_file.empty() && !shot_file.open(o.screenshot_file, &error)) {
    say(error);
    return fail(2);
  }
  engine::OutputFile& saved_replay_file = parts.saved_replay_file;
  if (!o.save_replay_file.empty() && !saved_replay_file.open(o.save_replay_file, &error)) {
    say(error);
    return fail(2);
  }
  Recorder& recorder = parts.recorder;
  const bool recording = parts.recording = !o.record_file.empty();
  if (recording && !recorder.open(o.record_file, &error)) {
    say(error);
    return fail(2);
  }
  if (!replaying && !o.settings_file.empty() &&
      (!engine::SettingsFile::check(o.settings_file, &error) ||
       !settings_folder_exists(o.settings_file, &error))) {
    say(error);
    return fail(2);
  }

  // A replay opens at its recorded size and leaves the player's settings file alone.
  const std::string settings_path = replaying ? std::string() : settings_file(o, hooks);
  const Options opened = replaying ? o : with_remembered_window(o, settings_path);
  session->options = o;
  session->platform = hooks.make_platform ? hooks.make_platform(opened, &error) : nullptr;
  engine::Platform* platform = session->platform.get();
  if (!platform) {
    say(error.empty() ? "cannot start" : error);
    return fail(1);
  }

  if (o.safe_area) platform->set_safe_area(safe_area_from(*o.safe_area));
  if (replaying && replay.header->safe_area)
    platform->set_safe_area(safe_area_from(*replay.header->safe_area));

  engine::EngineConfig config;
  if (replaying) {
    // A replay keeps the recorded run's settings in memory and leaves the player's file alone.
  } else {
    if (settings_path.empty()) {
      say("no preference folder on this machine; settings are kept for this run only");
    } else if (o.settings_file.empty() && !engine::SettingsFile::check(settings_path, &error)) {
      say(error + "; settings are kept for this run only");
    } else {
      config.settings_path = settings_path;
    }
  }
  config.seed = o.seed ? *o.seed : fresh_seed();
  if (trace_file.is_open()) config.trace_output = &trace_file;

  session->engine = std::make_unique<engine::Engine>(config, platform);
  engine::Engine& eng = *session->engine;
  eng.trace().set_state_every(o.state_every);
  eng.log().set_verbose(o.verbose);
  // The seed as given to --seed, so that any run can be replayed from its trace.
  eng.trace().emit("start", {{"seed", uint64_t(config.seed)},
                             {"headless", o.headless},
                             {"width", opened.width},
                             {"height", opened.height},
                             {"fullscreen", opened.fullscreen && !opened.headless}});
  if (platform->sound_failed()) eng.log().warn("no sound device: playing silently");
  if (std::string w = platform->window_warning(); !w.empty()) eng.log().warn(w);
  // With a sound device the clips are made away from the frames, the menu's tune first; with
  // none, never.
  if (engine::AudioSink* sink = platform->audio_sink()) {
    sink->prepare(art::sounds().menu_tune);
    for (const engine::ClipPtr& c : art::all_clips()) sink->prepare(c);
  }
  if (replaying) {
    for (auto& [key, value] : replay.header->settings) eng.settings().preset(key, value);
    // A goal's replay starts as its scene did in the run it comes from.
    if (replay.header->random) eng.random().set_state(*replay.header->random);
    if (replay.header->physics) eng.time().set_physics_backlog(*replay.header->physics);
  }
  if (recording) {
    RecordHeader h;
    h.seed = config.seed;
    engine::Vec2 frame = platform->frame_size();
    h.width = int(frame.x);
    h.height = int(frame.y);
    h.scene = o.scene.empty() ? scenes::kStartup : o.scene;
    h.settings = eng.settings().entries();
    h.sets = o.sets;
    h.driver = replaying ? replay.header->driver : driver_name(o);
    h.state_every = o.state_every;
    h.safe_area = safe_area_of(*platform);
    recorder.write_header(h);
  }
  for (auto& [key, value] : o.sets) eng.settings().set_int(key, value);

  scenes::register_all(eng);
  // Scripted events first, each at the start of the frame it names; then the driver's.
  std::unique_ptr<ScriptFeeder>& feeder = parts.feeder;
  const int64_t replay_last = replay.events.empty() ? 0 : replay.events.back().frame;
  if (replaying)
    feeder = std::make_unique<ScriptFeeder>(std::move(replay.events), true);
  else if (!o.input_file.empty())
    feeder = std::make_unique<ScriptFeeder>(std::move(input.events), false);
  if (feeder) eng.add_frame_hook([f = feeder.get()](engine::Engine& e) { f->frame(e); });
  session->driver = make_driver(o);
  Driver* driver = session->driver.get();
  if (driver) eng.add_frame_hook([driver](engine::Engine& e) { driver->frame(e); });
  // A replay of a driven run counts the matches as its driver did, for the same summary.
  const std::string replayed_driver = replaying ? replay.header->driver : std::string();
  MatchTally& replay_tally = parts.replay_tally;
  const bool replay_summary = parts.replay_summary =
      replayed_driver == "autopilot" || replayed_driver == "fuzz";
  if (replay_summary)
    eng.add_frame_hook([&replay_tally](engine::Engine& e) { replay_tally.observe(e); });
  if (recording) eng.add_input_hook([&recorder](engine::Engine& e) { recorder.frame(e); });
  if (driver && o.matches > 0) {
    parts.stall_minutes = o.fuzz ? kStallMinutesFuzz : kStallMinutesAutopilot;
    eng.add_frame_hook([&parts](engine::Engine& e) {
      int before = parts.progress.matches;
      parts.progress.observe(e);
      if (parts.progress.matches != before) parts.progress_tick = e.time().frame();
      if (e.time().frame() - parts.progress_tick > int64_t(parts.stall_minutes) * 3600)
        parts.stalled = true;
    });
  }
  // Each instant replay shown is kept as a recording of its scene up to the replay's end; the
  // last one is written when the run ends.
  std::string& last_replay = parts.last_replay;
  if (saved_replay_file.is_open())
    eng.set_replay_observer([&last_replay](engine::Engine& e, const engine::ReplayRequest& r) {
      int64_t end = r.last;
      for (const auto& p : r.passes) end = std::max(end, p.to);
      last_replay = scene_recording(e, end);
    });

  // SHARE after a goal: its match up to just after the goal as a link, as --replay-link makes
  // it of the same replay saved. The page copies it, a window puts it on the clipboard;
  // headless, it is said on standard error. A replay, the autopilot or random input (which
  // press it at will) share nothing.
  if (!replaying && !o.autoplay && !o.fuzz)
    eng.set_share_handler([](engine::Engine& e, int64_t last) {
      auto refuse = [&e](const std::string& why) {
        if (!e.platform().share_refused(why)) say(why);
      };
      if (e.scene_log().resized()) {
        refuse("this match cannot be shared: the screen changed size during it");
        return;
      }
      const std::string recording = scene_recording(e, last);
      if (recording.size() > engine::kMaxLinkText) {
        refuse("this match is too long to be shared as a link");
        return;
      }
      const std::string base = e.platform().link_base();
      const std::string link = replay_link(base.empty() ? kDefaultLinkBase : base, recording);
      // (The page says itself whether it copied the link.)
      if (!e.platform().share_link(link))
        say("the goal's link: " + link);
      else if (base.empty())
        say("the goal's link is on the clipboard (" + std::to_string(link.size()) + " characters)");
    });

  // Where the run stops: --frames (which counts ticks, headless or not, so a window stops on the
  // same tick), or the script's end (a replay without one stops at its last event, so that a
  // headless replay always ends).
  int64_t stop = o.frames;
  if (feeder) {
    int64_t end = feeder->end_frame();
    if (replaying && end == 0) {
      // A recording ends with its "end" line; without one it was cut short (a run killed).
      end = std::max<int64_t>(replay_last, 1);
      eng.log().warn("recording " + engine::quote(o.replay_file) +
                     " has no end line, so it was cut short: the replay ends at frame " +
                     std::to_string(end) + ", after its last event");
    }
    if (end > 0) stop = stop > 0 ? std::min(stop, end) : end;
  }

  // A headless run draws only what it must: the last frame, for a screenshot. A window keeps
  // the real clock: each drawn frame runs the ticks that real time asks for.
  eng.set_drawing(!o.headless);
  eng.set_real_time(!o.headless);
  // A goal's recording carries how its match stood at one tick: a replay that comes out
  // otherwise (made by another build) stops there, before the goal it would misshow.
  const std::optional<RecordHeader> checked =
      replaying && replay_check_tick(*replay.header) > 0 ? replay.header : std::nullopt;
  eng.set_stop_condition([stop, driver, &parts, checked](engine::Engine& e) {
    if (checked && e.time().frame() == checked->check->first)
      parts.mismatch = replay_mismatch(e, *checked);
    return (stop > 0 && e.time().frame() >= stop) || (driver && driver->done()) ||
           parts.stalled || !parts.mismatch.empty() || stop_signal() != 0;
  });
  eng.set_interrupt([] { return stop_signal() != 0; });
  eng.load_scene(o.scene.empty() ? scenes::kStartup : o.scene);
  return session;
}

int finish(Session& session) {
  const Options& o = session.options;
  engine::Engine& eng = *session.engine;
  engine::Platform* platform = session.platform.get();
  Session::Parts& parts = *session.parts;
  std::string error;
  if (session.driver) session.driver->finish(eng);
  if (parts.replay_summary) parts.replay_tally.emit_summary(eng);
  remember_window(eng, *platform);

  engine::OutputFile& shot_file = parts.shot_file;
  int status = 0;
  if (parts.saved_replay_file.is_open()) {
    if (parts.last_replay.empty()) {
      parts.saved_replay_file.discard();
    } else {
      parts.saved_replay_file.write(parts.last_replay);
      if (!parts.saved_replay_file.commit(&error)) {
        say(error);
        status = 1;
      }
    }
  }
  if (parts.recording && !parts.recorder.close(eng.time().frame(), &error)) {
    say(error);
    status = 1;
  }
  if (shot_file.is_open()) {
    if (o.headless || eng.time().frame() == 0) eng.present_now();
    std::string png;
    if (!platform->screenshot_png(&png)) {
      say("no frame to write to " + engine::quote(o.screenshot_file));
      shot_file.discard();
      status = 1;
    } else {
      shot_file.write(png);
      if (!shot_file.commit(&error)) {
        say(error);
        status = 1;
      }
    }
  }
  eng.close_scene();
  if (!eng.trace().finish(&error)) {
    say(error);
    status = 1;
  }
  if (!parts.mismatch.empty()) {
    say("--replay: this goal cannot be replayed: " + parts.mismatch);
    status = 2;
  }
  if (parts.stalled) {
    say("no match finished in " + std::to_string(parts.stall_minutes) +
        " minutes of game time (" + std::to_string(parts.stall_minutes * 3600) +
        " ticks): the run is stuck and ends");
    status = 1;
  }
  return status;
}

int run(const Options& o, const PlatformHooks& hooks) {
  int status = 0;
  std::unique_ptr<Session> session = start(o, hooks, &status);
  if (!session) return status;
  session->engine->run();
  status = finish(*session);
  // Stopped by a signal: the files are whole, and the status says how the run ended.
  if (int sig = stop_signal(); sig != 0) {
    say("stopped by signal " + std::to_string(sig));
    // A broken pipe is also why standard output could not be written.
    if (status == 0 || sig == SIGPIPE) status = 128 + sig;
  }
  return status;
}

}  // namespace app
