#include "engine/engine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/physics.h"

namespace engine {

Engine* Engine::current_ = nullptr;

// A replay being shown: its request, where it is, and what it must bring back.
struct Engine::ReplayState {
  ReplayRequest request;
  size_t pass = 0;
  int64_t tick = 0;      // the next tick shown
  int64_t live_tick = 0; // the tick the replay was asked at
  uint64_t live_loads = 0;
  int64_t backlog = 0;   // real time owed to the pass, as the frame loop counts it
  InputFrame later;      // what the machine queued meanwhile that play must still get
  // The scene is being run again up to `rebuild_to` (a pass's first tick shown, or the live
  // tick once the replay is over), a share of it each frame.
  bool rebuilding = false;
  bool finishing = false;  // the run is the one back to the live tick
  int64_t rebuilt = 0;     // ticks run so far
  int64_t rebuild_target = 0;
};

Engine::Engine(EngineConfig config, Platform* platform) : random_(config.seed) {
  if (current_) {
    std::fprintf(stderr, "fatal: only one engine may run at a time\n");
    std::abort();
  }
  current_ = this;
  if (!platform) {
    null_platform_ = std::make_unique<NullPlatform>();
    platform = null_platform_.get();
  }
  platform_ = platform;
  trace_.set_clock(&time_);
  if (config.trace_output)
    trace_.adopt(std::move(*config.trace_output));
  else if (!config.trace_path.empty())
    trace_failed_ = !trace_.open(config.trace_path, &trace_error_);
  // A run that cannot start leaves the stored settings as they are: nothing is read, set
  // aside or written.
  settings_ = std::make_unique<Settings>(trace_failed_ ? std::filesystem::path() : config.settings_path,
                                         &log_, &trace_);
  audio_.set_sink(platform_->audio_sink());
}

Engine::~Engine() {
  close_scene();
  trace_.flush();
  current_ = nullptr;
}

void Engine::register_scene(std::string name, SceneBuilder builder) {
  builders_[std::move(name)] = std::move(builder);
}

bool Engine::has_scene(std::string_view name) const { return builders_.count(name) > 0; }

void Engine::load_scene(std::string_view name) { do_load(std::string(name)); }

void Engine::request_scene(std::string_view name) { pending_load_ = std::string(name); }

void Engine::do_load(const std::string& name) {
  auto it = builders_.find(name);
  if (it == builders_.end()) {
    log_.warn("no scene named \"" + name + "\"");
    return;
  }
  events_.reset();
  // The old scene goes first: every reference into it reads as none from here on.
  close_scene();
  time_.mark_scene_load();
  // A load drops a replay asked for in the same tick (the scene it was of is gone).
  pending_replay_.reset();
  if (!rerunning_)
    scene_log_.begin({name, time_, random_.state(), settings_->entries(), input_.held(),
                      platform_->frame_size()});
  trace_.emit("scene", {{"name", name}});
  // A new scene starts unheld; its own card decides again.
  set_held(false);
  scene_ = std::make_unique<Scene>(*this, name);
  ++scene_loads_;
  frame_size_seen_ = platform_->frame_size();
  it->second(*scene_);
  refresh_canvases();
  scene_->finish_build();
}

void Engine::close_scene() {
  if (!scene_) return;
  // What the outgoing scene holds: soak runs check that nothing piles up from match to match.
  trace_.emit("census", {{"scene", scene_->name()},
                         {"objects", int64_t(scene_->object_count())},
                         {"copies", int64_t(scene_->copy_count())},
                         {"built", int64_t(scene_->built_object_count())},
                         {"routines", int64_t(scene_->scheduler().size())}});
  scene_.reset();
}

void Engine::follow_frame_size() {
  Vec2 size = platform_->frame_size();
  if (size == frame_size_seen_ || !scene_) return;
  frame_size_seen_ = size;
  if (!rerunning_) scene_log_.mark_resized();
  trace_.emit("resize", {{"width", int64_t(size.x)}, {"height", int64_t(size.y)}});
  refresh_canvases();
  scene_->run_frame_resized();
}

void Engine::refresh_canvases() {
  Vec2 screen = platform_->frame_size();
  SafeArea safe = platform_->safe_area();
  scene_->for_each_component<Canvas>([&](Canvas& c) {
    if (!c.object().parent()) c.refresh(screen, safe);
  });
}

// One tick of the backlog: real nanoseconds are counted sixty-fold, so that 1/60 s is a whole
// number and no rounding piles up over a long match.
static constexpr int64_t kTickBacklog = 1000000000;
// Real time longer than this between two drawn frames counts as this (the rest would be dropped
// by the catch-up cap anyway); it keeps the sums far from overflowing.
static constexpr int64_t kLongestGapNs = 10 * 1000000000LL;

void Engine::run_frame() {
  if (!scene_) return;
  if (replay_) {
    run_replay_frame(0, false);
    return;
  }
  platform_->poll(input_);
  run_tick(true);
}

int Engine::run_drawn_frame(int64_t now_ns) {
  if (!scene_) return 0;
  if (replay_) {
    int64_t gap = clock_started_ ? now_ns - last_now_ns_ : 0;
    gap = gap < 0 ? 0 : (gap > kLongestGapNs ? kLongestGapNs : gap);
    clock_started_ = true;
    last_now_ns_ = now_ns;
    run_replay_frame(gap, true);
    return 0;
  }
  platform_->poll(input_);
  // A resize is taken up at once, held or not (turning the device back ends a hold).
  follow_frame_size();
  int64_t gap = now_ns - last_now_ns_;
  gap = gap < 0 ? 0 : (gap > kLongestGapNs ? kLongestGapNs : gap);
  bool first = !clock_started_;
  clock_started_ = true;
  last_now_ns_ = now_ns;
  int64_t drawn_before = drawn_frames_;
  int ran = 0;
  if (held_) {
    input_.drop_presses();
  } else {
    // The first frame runs one tick. The half tick left over puts the tick boundaries midway
    // between the frames of a 60 Hz display, so that the jitter of real frame times never
    // turns one tick a frame into none and then two.
    backlog_ = first ? kTickBacklog * 3 / 2 : backlog_ + gap * 60;
    backlog_ = std::min(backlog_, kTickBacklog * kMaxCatchUpTicks + kTickBacklog / 2);
    int due = int(backlog_ / kTickBacklog);
    // A tick may hold the scene (or quit): the ticks stop there.
    while (ran < due && !quit_ && !held_ && scene_) {
      backlog_ -= kTickBacklog;
      ++ran;
      run_tick(ran == due);
    }
  }
  // A frame of no tick (a display faster than the ticks, a held scene) shows the latest state
  // again, at the frame's size now.
  if (drawn_frames_ == drawn_before && !quit_) draw();
  return ran;
}

void Engine::set_held(bool on) {
  held_ = on;
  audio_.set_muted(on);
}

void Engine::run() {
  while (!quit_ && scene_) {
    if (interrupted_ && interrupted_()) {
      if (replay_) skip_replay();  // the live match back at once
      quit_ = true;
      break;
    }
    if (real_time_)
      run_drawn_frame(platform_->now_ns());
    else
      run_frame();
  }
}

void Engine::draw() {
  if (!scene_ || !drawing_ || !platform_->draws()) return;
  present_now();
}

void Engine::present_now() {
  if (!scene_) return;
  refresh_canvases();
  if (presentation_stale_) {
    presentation_stale_ = false;
    scene_->run_presentation();
  }
  platform_->present(*scene_);
  ++drawn_frames_;
}

void Engine::run_tick(bool draw_it) {
  // A scene run again gets only its log's input: no driver, no recorder, no limit of the run.
  if (!rerunning_)
    for (auto& hook : hooks_) hook(*this);
  int64_t ticks = next_frame_ticks_ > 0 && !rerunning_ ? next_frame_ticks_ : Time::kFrameTicks;
  if (!rerunning_) next_frame_ticks_ = 0;
  time_.begin_frame(ticks);
  input_.begin_frame();
  if (!rerunning_) {
    scene_log_.add(scene_ticks(), input_.taken());
    for (auto& hook : input_hooks_) hook(*this);
    if (input_.quit_requested()) quit_ = true;
  }

  Scene& s = *scene_;
  refresh_canvases();
  follow_frame_size();
  s.run_starts();
  events_.dispatch(s, input_.pointer_events());

  int steps = time_.take_physics_steps();
  float step = time_.fixed_delta_time();
  for (int i = 0; i < steps; ++i) {
    s.run_fixed_update();
    s.physics().step(step);
  }

  s.run_update();
  s.scheduler().resume_timed(time_.ticks(), time_.frame());
  // What is only shown is brought up to date on the ticks that are drawn (and before any other
  // drawing), not on the others.
  const bool presenting = draw_it && drawing_;
  s.run_late_update(presenting);
  presentation_stale_ = !presenting;
  if (draw_it) draw();
  s.scheduler().resume_end_of_frame();
  s.flush_removals();

  if (!pending_load_.empty()) {
    std::string name = std::move(pending_load_);
    pending_load_.clear();
    do_load(name);
  }
  if (rerunning_) return;
  if (stop_ && stop_(*this)) quit_ = true;
  if (pending_replay_ && scene_ && !quit_) begin_replay();
}

// ------------------------------------------------------------------------------- replays

bool Engine::share(int64_t last) {
  if (!scene_ || last < 1 || last > scene_ticks()) return false;
  // Traced wherever it is asked for, shared or not: a replay traces as the match did.
  trace_.emit("share", {{"tick", last}});
  if (!can_share()) return false;
  share_handler_(*this, last);
  return true;
}

bool Engine::request_replay(ReplayRequest request) {
  if (rerunning_ || replay_ || !scene_ || held_ || !pending_load_.empty() ||
      scene_log_.resized() || request.passes.empty())
    return false;
  const int64_t now = scene_ticks();
  for (const ReplayRequest::Pass& p : request.passes)
    if (p.from < 1 || p.to < p.from || p.to > now || !(p.speed > 0)) return false;
  pending_replay_ = std::make_unique<ReplayRequest>(std::move(request));
  return true;
}

void Engine::begin_replay() {
  replay_ = std::make_unique<ReplayState>();
  replay_->request = std::move(*pending_replay_);
  pending_replay_.reset();
  replay_->live_tick = scene_ticks();
  replay_->live_loads = scene_loads_;
  replay_->later = input_.take_queued();
  trace_.set_muted(true);
  log_.set_muted(true);
  rerunning_ = true;
  // The match's sounds stop as at any change of scene; then nothing more is heard.
  close_scene();
  audio_.set_silent(true);
  start_pass(0);
}

void Engine::begin_rebuild(int64_t tick) {
  const SceneStart& start = scene_log_.start();
  settings_->begin_scratch(start.settings);
  time_ = start.time;
  random_.set_state(start.random);
  input_.take_queued();
  input_.set_held(start.held);
  do_load(start.name);
  replay_->rebuilding = true;
  replay_->rebuilt = 0;
  replay_->rebuild_target = tick;
}

bool Engine::continue_rebuild(int64_t budget) {
  ReplayState& r = *replay_;
  for (int64_t n = 0; n < budget && r.rebuilt < r.rebuild_target && scene_; ++n) {
    int64_t t = ++r.rebuilt;
    if (const InputFrame* f = scene_log_.at(t)) input_.queue(*f);
    run_tick(false);
  }
  if (r.rebuilt < r.rebuild_target && scene_) return false;
  r.rebuilding = false;
  if (r.finishing) {
    complete_replay();
  } else {
    const ReplayRequest::Pass& p = r.request.passes[r.pass];
    r.tick = p.from;
    r.backlog = 0;
    if (r.request.decorate && scene_) r.request.decorate(*scene_, int(r.pass));
  }
  return true;
}

void Engine::start_pass(size_t pass) {
  ReplayState& r = *replay_;
  r.pass = pass;
  begin_rebuild(r.request.passes[pass].from - 1);
  continue_rebuild(kRebuildTicksOnLoad);
}

void Engine::show_tick(bool draw_it) {
  ReplayState& r = *replay_;
  if (const InputFrame* f = scene_log_.at(r.tick)) input_.queue(*f);
  run_tick(draw_it);
  ++r.tick;
  if (r.tick > r.request.passes[r.pass].to) {
    if (r.pass + 1 < r.request.passes.size())
      start_pass(r.pass + 1);
    else
      finish_replay();
  }
}

void Engine::skip_replay() {
  if (!replay_) return;
  finish_replay();
  // At once: the whole run back to the live tick in this call.
  while (replay_) continue_rebuild(INT64_MAX);
}

void Engine::finish_replay() {
  ReplayState& r = *replay_;
  if (r.finishing) return;
  // The scene once more, up to the tick the replay was asked at: play goes on from there.
  r.finishing = true;
  begin_rebuild(r.live_tick);
  continue_rebuild(kRebuildTicksOnLoad);
}

void Engine::complete_replay() {
  ReplayState& r = *replay_;
  const ReplayRequest request = r.request;
  settings_->end_scratch();
  audio_.set_silent(false);
  if (scene_) scene_->for_each_component<SoundSource>([](SoundSource& s) { s.resound(); });
  trace_.set_muted(false);
  log_.set_muted(false);
  rerunning_ = false;
  scene_loads_ = r.live_loads;
  input_.restore_queued(std::move(r.later));
  // The real-time loop counts from the next drawn frame: the replay's time is not owed.
  clock_started_ = false;
  backlog_ = 0;
  replay_.reset();
  const int64_t base = scene_log_.start().time.frame();
  trace_.emit("replay", {{"start", base + request.first}, {"end", base + request.last}});
  if (replay_observer_) replay_observer_(*this, request);
}

bool Engine::replay_preparing() const { return replay_ && replay_->rebuilding; }

void Engine::run_replay_frame(int64_t gap_ns, bool real_time) {
  // The machine's input meanwhile: a press, a tap or a quit ends the replay; what was let go
  // (and where the stick now is, a lost focus) is kept for the play that follows.
  platform_->poll(input_);
  InputFrame real = input_.take_queued();
  bool skip = input_.quit_requested();
  InputFrame& later = replay_->later;
  for (const PointerInput& p : real.pointers) {
    if (p.phase == PointerPhase::Down) skip = true;
    if (p.phase == PointerPhase::Up) later.pointers.push_back(p);
  }
  for (const KeyEvent& k : real.keys) {
    const bool kept = std::find(replay_kept_keys_.begin(), replay_kept_keys_.end(), k.key) !=
                      replay_kept_keys_.end();
    if (k.down && !k.repeat && !kept) skip = true;
    if (!k.down || (kept && !k.repeat)) later.keys.push_back(k);
  }
  for (const PadEvent& e : real.pads) {
    if (!e.is_axis && e.down) skip = true;
    if (e.is_axis || !e.down) later.pads.push_back(e);
  }
  later.focus_lost = later.focus_lost || real.focus_lost;
  if (skip) {
    // The run back to the live tick starts in this frame (and may end in it).
    finish_replay();
    return;
  }
  // While the scene is run again, each frame runs a share of it and draws nothing: the last
  // picture stays on the screen.
  if (replay_->rebuilding) {
    continue_rebuild(kRebuildTicksPerFrame);
    return;
  }
  if (!real_time) {
    show_tick(drawing_);
    return;
  }
  ReplayState& r = *replay_;
  r.backlog += int64_t(double(gap_ns) * 60 * double(r.request.passes[r.pass].speed));
  r.backlog = std::min(r.backlog, kTickBacklog * kMaxCatchUpTicks);
  int due = int(r.backlog / kTickBacklog);
  const int64_t drawn_before = drawn_frames_;
  for (int i = 0; i < due && replay_ && !r.rebuilding; ++i) {
    r.backlog -= kTickBacklog;
    show_tick(i + 1 == due);
  }
  if (replay_ && !r.rebuilding && drawn_frames_ == drawn_before) draw();
}

int64_t steady_now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int64_t NullPlatform::now_ns() const { return steady_now_ns(); }

SafeArea Platform::safe_area() const {
  const Vec2 frame = frame_size();
  auto side = [](float v, float extent) {
    if (!(v > 0)) return 0.0f;  // negative or NaN
    return std::min(v, extent / 3);
  };
  return {side(safe_area_.left, frame.x), side(safe_area_.top, frame.y),
          side(safe_area_.right, frame.x), side(safe_area_.bottom, frame.y)};
}

}  // namespace engine
