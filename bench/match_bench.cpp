// Whole matches: a headless 600-second match (the autopilot against the bot) beside bare Bullet
// stepping as many physics steps in a world of the same bodies, in the same run. Target: our
// whole match within twice the bare physics. Also: start-up to the first drawn frame, and the
// peak memory of a headless match, both measured on the game binary.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/autopilot.h"
#include "bare_twin.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "scenes/scenes.h"

namespace {

struct MatchRun {
  int64_t frames = 0;
  uint64_t physics_steps = 0;
  int matches = 0;
};

// One 600-second match, headless with no drawing, autopilot against the bot.
MatchRun play_600(uint64_t seed) {
  engine::EngineConfig config;
  config.seed = seed;
  engine::Engine eng(config);
  eng.log().set_echo(false);
  eng.settings().set_int("TimeMinutes", 3);  // 600 s
  eng.settings().set_int("ScoreLimit", 3);   // 30 goals: the clock ends it
  eng.settings().set_int("Tutorial", 1);
  scenes::register_all(eng);
  app::Autopilot pilot(1);
  eng.add_frame_hook([&](engine::Engine& e) { pilot.frame(e); });
  eng.load_scene(scenes::kGame);
  MatchRun run;
  while (!pilot.done() && eng.time().frame() < 60 * 700) eng.run_frame();
  run.frames = eng.time().frame();
  run.physics_steps = eng.scene().physics().steps();
  run.matches = pilot.matches_played();
  return run;
}

void BM_HeadlessMatch600(benchmark::State& state) {
  MatchRun run;
  for (auto _ : state) run = play_600(1);
  state.counters["frames"] = double(run.frames);
  state.counters["physics_steps"] = double(run.physics_steps);
  state.counters["matches_finished"] = run.matches;
}
BENCHMARK(BM_HeadlessMatch600)->Unit(benchmark::kMillisecond)->Iterations(3);

// The Game scene's own bodies, copied into a bare Bullet world (bare_twin.h) and driven by a
// recording of the same 600-second match: the twin's Bullet does the work the match's Bullet did,
// step for step, with nothing of our layer. Only stepSimulation, or (the second one) with the
// trigger volumes asked what overlaps them after each step, as our world asks.
void bare_match(benchmark::State& state, bool query_volumes) {
  size_t steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<bench::BareTwin> twin;
    {
      engine::EngineConfig config;
      config.seed = 1;
      engine::Engine eng(config);
      eng.log().set_echo(false);
      eng.settings().set_int("TimeMinutes", 3);
      eng.settings().set_int("ScoreLimit", 3);
      eng.settings().set_int("Tutorial", 1);
      scenes::register_all(eng);
      app::Autopilot pilot(1);
      eng.add_frame_hook([&](engine::Engine& e) { pilot.frame(e); });
      eng.load_scene(scenes::kGame);
      twin = std::make_unique<bench::BareTwin>(query_volumes);
      engine::PhysicsWorld& source = eng.scene().physics();
      twin->record(source);
      while (!pilot.done() && eng.time().frame() < 60 * 700 && &eng.scene().physics() == &source)
        eng.run_frame();
      if (&eng.scene().physics() == &source) bench::BareTwin::stop_recording(source);
    }
    steps = twin->script_steps();
    state.ResumeTiming();
    for (size_t i = 0; i < steps; ++i) twin->step();
    benchmark::DoNotOptimize(twin->hits());
    state.PauseTiming();
    twin.reset();
    state.ResumeTiming();
  }
  state.counters["physics_steps"] = double(steps);
}
void BM_BareBulletMatch600(benchmark::State& state) { bare_match(state, false); }
BENCHMARK(BM_BareBulletMatch600)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_BareBulletMatch600WithTriggerQueries(benchmark::State& state) { bare_match(state, true); }
BENCHMARK(BM_BareBulletMatch600WithTriggerQueries)->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef NOGGIN_BINARY_PATH
// Runs the game binary; returns its wall time in seconds and its peak memory in kB.
bool run_binary(const std::vector<std::string>& args, double* seconds, long* peak_kb) {
  std::string dir = "/tmp/noggin-bench-" + std::to_string(::getpid());
  std::string settings = dir + ".ini";
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<std::string> all{NOGGIN_BINARY_PATH, "--settings", settings};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(127);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  struct rusage ru {};
  wait4(pid, &status, 0, &ru);
  *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  *peak_kb = ru.ru_maxrss;
  std::remove(settings.c_str());
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// From the start of the process to its first frame drawn by the software renderer, written out.
void BM_StartupToFirstDrawnFrame(benchmark::State& state) {
  for (auto _ : state) {
    double s = 0;
    long kb = 0;
    std::string shot = "/tmp/noggin-bench-first-frame.png";
    if (!run_binary({"--headless", "--frames", "1", "--screenshot", shot}, &s, &kb))
      state.SkipWithError("the game binary failed");
    state.SetIterationTime(s);
    std::remove(shot.c_str());
  }
}
BENCHMARK(BM_StartupToFirstDrawnFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Peak resident memory of a headless 600-second match played by the autopilot.
void BM_PeakMemoryHeadlessMatch(benchmark::State& state) {
  long peak = 0;
  for (auto _ : state) {
    double s = 0;
    if (!run_binary({"--headless", "--scene", "Game", "--autoplay", "--matches", "1", "--seed",
                     "1", "--set", "TimeMinutes=3", "--set", "ScoreLimit=3", "--set",
                     "Tutorial=1"},
                    &s, &peak))
      state.SkipWithError("the game binary failed");
    state.SetIterationTime(s);
  }
  state.counters["peak_rss_MB"] = double(peak) / 1024.0;
}
BENCHMARK(BM_PeakMemoryHeadlessMatch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

}  // namespace
