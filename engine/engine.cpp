#include "engine/engine.h"

#include <cstdio>

#include "engine/physics.h"

namespace engine {

Engine* Engine::current_ = nullptr;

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
  if (!config.trace_path.empty()) trace_failed_ = !trace_.open(config.trace_path);
  settings_ = std::make_unique<Settings>(config.settings_path, &log_, &trace_);
  audio_.set_sink(platform_->audio_sink());
}

Engine::~Engine() {
  scene_.reset();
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
  if (scene_) {
    // What the outgoing scene holds: soak runs check that nothing piles up from match to match.
    trace_.emit("census", {{"scene", scene_->name()},
                           {"objects", int64_t(scene_->object_count())},
                           {"routines", int64_t(scene_->scheduler().size())}});
  }
  // The old scene goes first: every reference into it reads as none from here on.
  scene_.reset();
  time_.mark_scene_load();
  trace_.emit("scene", {{"name", name}});
  scene_ = std::make_unique<Scene>(*this, name);
  ++scene_loads_;
  it->second(*scene_);
  refresh_canvases();
  scene_->finish_build();
}

void Engine::refresh_canvases() {
  Vec2 screen = platform_->frame_size();
  scene_->for_each_component<Canvas>([&](Canvas& c) {
    if (!c.object().parent()) c.refresh(screen);
  });
}

void Engine::run_frame() {
  if (!scene_) return;
  platform_->poll(input_);
  for (auto& hook : hooks_) hook(*this);
  int64_t ticks = next_frame_ticks_ > 0 ? next_frame_ticks_ : Time::kFrameTicks;
  next_frame_ticks_ = 0;
  time_.begin_frame(ticks);
  input_.begin_frame();
  if (input_.quit_requested()) quit_ = true;

  Scene& s = *scene_;
  refresh_canvases();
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
  s.run_late_update();
  if (drawing_ && platform_->draws()) {
    refresh_canvases();
    platform_->present(s);
  }
  s.scheduler().resume_end_of_frame();
  s.flush_removals();

  if (!pending_load_.empty()) {
    std::string name = std::move(pending_load_);
    pending_load_.clear();
    do_load(name);
  }
  platform_->pace();
}

}  // namespace engine
