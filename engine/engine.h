// The engine: the frame loop and the services every component reaches.
//
// The simulation advances in ticks of exactly 1/60 s of game time (Time::frame() counts them;
// walking is a per-tick step, physics keeps its own fixed step inside them). A drawn frame runs
// as many ticks as real time asks: in a window, the real time since the last drawn frame,
// measured by the platform's clock, so that the game keeps the real clock on a display of any
// refresh rate and on a machine that draws slowly; headless, exactly one tick a frame, as fast
// as the machine goes. Both give the same ticks for the same seed and input.
//
// A drawn frame polls the platform's events and takes up a change of the frame's size
// (on_frame_resized), then runs its ticks, then draws. Order of one tick:
//   1. frame hooks (drivers) queue synthetic events; the clock advances one tick and the
//      queued events (the platform's, polled once per drawn frame, come first) are taken up,
//      and input hooks (a recorder) see them
//   2. on_frame_resized() if the frame has changed size; start() of components that have not
//      started and are active
//   3. pointer events are routed to the UI (pointer callbacks)
//   4. the physics steps due by the tick's game time; each: fixed_update(), the simulation,
//      then contact and trigger callbacks
//   5. update()
//   6. routines waiting for a time or for a frame
//   7. late_update()
//   8. drawing, in the last tick of a drawn frame
//   9. routines waiting for the end of the frame
//  10. removals, then a requested scene load, take effect
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/random.h"
#include "engine/rewind.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "engine/ui.h"

namespace engine {

struct EngineConfig {
  // Where stored settings live; empty keeps them in memory.
  std::filesystem::path settings_path;
  uint64_t seed = 1;
  // Where the trace goes ("-" for standard output); empty for no trace.
  std::string trace_path;
  // Or an output opened for it beforehand, which the engine takes over.
  OutputFile* trace_output = nullptr;
};

using SceneBuilder = std::function<void(Scene&)>;

class Engine {
 public:
  // With no platform the engine runs on a NullPlatform of 1280x720.
  explicit Engine(EngineConfig config = {}, Platform* platform = nullptr);
  Engine(const Engine&) = delete;
  ~Engine();

  // The engine that is running (one at a time).
  static Engine* current() { return current_; }

  void register_scene(std::string name, SceneBuilder builder);
  bool has_scene(std::string_view name) const;
  // Loads a scene now (before the first frame, or between frames).
  void load_scene(std::string_view name);
  // Loads a scene at the end of the current frame.
  void request_scene(std::string_view name);

  // Longest catch-up of one drawn frame, in ticks (a quarter of a second): real time beyond it
  // (a debugger break, a suspended app, a frame that took ages) is dropped, not made up, so
  // that a slow frame never makes the next one slower still.
  static constexpr int kMaxCatchUpTicks = 15;

  // A frame of exactly one tick: the platform's events, the tick, and its drawing (when
  // drawing). Headless runs and tests step with it.
  void run_frame();
  void run_frames(int n) {
    for (int i = 0; i < n && !quit_; ++i) run_frame();
  }
  // A drawn frame at real time `now_ns` (the platform's clock): the platform's events, then as
  // many ticks as real time since the last drawn frame has made due (none, one or several, at
  // most kMaxCatchUpTicks), then one drawing of the latest state. The first drawn frame runs
  // one tick. A platform with a frame callback of its own (a browser) calls this once per
  // display refresh. Returns the number of ticks run.
  int run_drawn_frame(int64_t now_ns);
  // Runs until quit: drawn frames on the platform's clock in real time (each paced by the
  // platform's present), frames of one tick otherwise.
  void run();
  void set_real_time(bool on) { real_time_ = on; }
  bool real_time() const { return real_time_; }
  // Frames drawn so far (ticks are time().frame()).
  int64_t drawn_frames() const { return drawn_frames_; }
  // Holds the scene where it is: drawn frames go on but run no tick, so nothing moves and no
  // clock counts (a "turn your device" card over the game, an app sent to the background).
  // Real time spent held is not made up afterwards; presses made meanwhile are dropped, while
  // releases still arrive; sound is muted. Frames of one tick (headless runs, which nobody can
  // turn) are not held. A scene load lets go.
  void set_held(bool on);
  bool held() const { return held_; }

  // Frame hooks run at the start of every tick, before input is taken up: drivers queue
  // synthetic events there.
  void add_frame_hook(std::function<void(Engine&)> hook) { hooks_.push_back(std::move(hook)); }
  // Input hooks run once a tick's input has been taken up (input() shows this tick's events)
  // and before any component sees it: a recorder writes down there what the game receives.
  void add_input_hook(std::function<void(Engine&)> hook) {
    input_hooks_.push_back(std::move(hook));
  }
  // Asked after every tick: true ends the run there (a tick limit, a driver that is done).
  void set_stop_condition(std::function<bool(Engine&)> stop) { stop_ = std::move(stop); }
  // Asked before every frame, whether a tick runs in it or not (a scene held under the turn
  // card, an instant replay on show): true ends the run there, with the match as it was live.
  void set_interrupt(std::function<bool()> interrupted) { interrupted_ = std::move(interrupted); }
  // Makes the next tick last `ticks` of clock time instead of 1/60 s (tests of slow frames).
  void set_next_frame_ticks(int64_t ticks) { next_frame_ticks_ = ticks; }

  // Whether the trace asked for in the config could be opened, and why not. When it could not,
  // the stored settings are not used (kept in memory only).
  bool trace_open_failed() const { return trace_failed_; }
  const std::string& trace_error() const { return trace_error_; }
  // Unloads the active scene (tracing its census, as a load does); the engine's destructor
  // does it too.
  void close_scene();

  bool quit_requested() const { return quit_; }
  void request_quit() { quit_ = true; }
  // Whether frames are drawn (a headless run draws only what it needs).
  void set_drawing(bool on) { drawing_ = on; }
  // Draws the scene as it stands now, drawing on or not (a headless run's last frame, a
  // benchmark's frame): what is only shown is brought up to date first.
  void present_now();
  bool drawing() const { return drawing_; }

  // Instant replays (rewind.h). The active scene's log: how it started and what each of its
  // ticks took up.
  const SceneLog& scene_log() const { return scene_log_; }
  // Ticks of the active scene run so far (1 during its first).
  int64_t scene_ticks() const { return time_.frame() - scene_log_.start().time.frame(); }
  // Asks for a replay, shown from the end of this tick; false when there can be none (one is
  // showing, the scene is being run again, it was resized, a scene load is pending, or the
  // passes lie outside the ticks run so far).
  bool request_replay(ReplayRequest request);
  // A replay is being shown (scene() is the scene built again for it).
  bool replaying() const { return replay_ != nullptr; }
  // The scene is being run again (fast, unseen) or shown for a replay: nothing it does is kept.
  bool rerunning() const { return rerunning_; }
  // Ends the replay now: the scene is brought back to where it was (a tap, a key do it too, over
  // the next frames).
  void skip_replay();
  // Keys whose presses do not end a replay: they are kept and reach play at its first tick
  // after the replay (a mute key, say, which the silent replay has no use for).
  void set_keys_kept_through_replay(std::vector<Key> keys) { replay_kept_keys_ = std::move(keys); }
  // Ticks of the scene run again in one frame while a replay is prepared or play is brought
  // back: a long match is run again over several frames (each a few milliseconds), never in one.
  // (Some 2-5 us a tick here; the frame that builds the scene again runs fewer.)
  static constexpr int64_t kRebuildTicksPerFrame = 1500;
  static constexpr int64_t kRebuildTicksOnLoad = 300;
  // A replay's frame that runs the scene again (and draws nothing) rather than showing a tick.
  bool replay_preparing() const;
  // Told after each replay (it has been shown and play is back where it was), with its request.
  void set_replay_observer(std::function<void(Engine&, const ReplayRequest&)> f) {
    replay_observer_ = std::move(f);
  }

  // Goals shared as links: the handler is told the tick of the active scene up to which the
  // link's recording runs. Nothing is shared where there is no handler or while the scene is
  // run again; a scene resized since it loaded cannot be played again (its touches would land
  // elsewhere): the handler is still told, to say so.
  void set_share_handler(std::function<void(Engine&, int64_t last)> f) {
    share_handler_ = std::move(f);
  }
  bool can_share() const { return share_handler_ && !rerunning_; }
  // Shares the active scene up to tick `last`; false when it cannot. The `share` trace line
  // comes either way.
  bool share(int64_t last);

  Scene& scene() { return *scene_; }
  // How many scenes have been loaded so far: tells a new scene from the one before it.
  uint64_t scene_loads() const { return scene_loads_; }
  bool has_active_scene() const { return scene_ != nullptr; }
  Time& time() { return time_; }
  Input& input() { return input_; }
  Settings& settings() { return *settings_; }
  Random& random() { return random_; }
  Log& log() { return log_; }
  Trace& trace() { return trace_; }
  Audio& audio() { return audio_; }
  EventSystem& events() { return events_; }
  Platform& platform() { return *platform_; }
  const Platform& platform() const { return *platform_; }
  Vec2 screen_size() const { return platform_->frame_size(); }

 private:
  void do_load(const std::string& name);
  void refresh_canvases();
  // Tells the scene when the frame has changed size since it last looked.
  void follow_frame_size();
  void run_tick(bool draw);
  void draw();
  // Replays.
  struct ReplayState;
  void begin_replay();
  // The scene is built again and run to `tick`, a share of the ticks a frame: true once there.
  void begin_rebuild(int64_t tick);
  bool continue_rebuild(int64_t budget);
  void start_pass(size_t pass);
  void show_tick(bool draw_it);
  // Starts the run back to the live tick; complete_replay() brings play back once there.
  void finish_replay();
  void complete_replay();
  void run_replay_frame(int64_t gap_ns, bool real_time);

  static Engine* current_;
  std::unique_ptr<NullPlatform> null_platform_;
  Platform* platform_;
  Time time_;
  Input input_;
  Trace trace_;
  Log log_{&trace_};
  std::unique_ptr<Settings> settings_;
  Random random_;
  Audio audio_;
  EventSystem events_;
  std::map<std::string, SceneBuilder, std::less<>> builders_;
  std::unique_ptr<Scene> scene_;
  std::string pending_load_;
  std::vector<std::function<void(Engine&)>> hooks_;
  std::vector<std::function<void(Engine&)>> input_hooks_;
  std::function<bool(Engine&)> stop_;
  std::function<bool()> interrupted_;
  int64_t next_frame_ticks_ = 0;
  // Real time owed to the simulation, in sixtieths of a nanosecond (a tick is exactly 10^9 of
  // them), and the clock reading of the last drawn frame.
  int64_t backlog_ = 0;
  int64_t last_now_ns_ = 0;
  bool clock_started_ = false;
  bool real_time_ = false;
  bool held_ = false;
  int64_t drawn_frames_ = 0;
  Vec2 frame_size_seen_;
  bool quit_ = false;
  bool drawing_ = true;
  bool presentation_stale_ = false;  // ticks ran without the presentation-only late updates
  bool trace_failed_ = false;
  std::string trace_error_;
  uint64_t scene_loads_ = 0;
  SceneLog scene_log_;
  bool rerunning_ = false;
  std::unique_ptr<ReplayRequest> pending_replay_;
  std::unique_ptr<ReplayState> replay_;
  std::function<void(Engine&, const ReplayRequest&)> replay_observer_;
  std::vector<Key> replay_kept_keys_;
  std::function<void(Engine&, int64_t)> share_handler_;
};

// Services of the running engine, for components.
inline Engine& engine() { return *Engine::current(); }
inline Time& time() { return Engine::current()->time(); }
inline Input& input() { return Engine::current()->input(); }
inline Settings& settings() { return Engine::current()->settings(); }
inline Random& random() { return Engine::current()->random(); }
inline Log& log() { return Engine::current()->log(); }
inline Trace& trace() { return Engine::current()->trace(); }
inline Audio& audio() { return Engine::current()->audio(); }
inline Scene& active_scene() { return Engine::current()->scene(); }
// Loads the named scene at the end of this frame.
inline void load_scene(std::string_view name) { Engine::current()->request_scene(name); }
inline const std::string& active_scene_name() { return Engine::current()->scene().name(); }

}  // namespace engine
