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
  eng.set_drawing(false);  // as the game runs headless: nothing is drawn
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
// The game binary is run by a launcher forked before the benchmarks start, while this process is
// still small: a child's peak memory (its rusage) counts the pages of the process it was forked
// from, so a game forked from the benchmark process late in the suite would read as large as
// the benchmarks had grown.
class Launcher {
 public:
  Launcher() {
    int to[2], from[2];
    if (pipe(to) != 0 || pipe(from) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      ::close(to[1]);
      ::close(from[0]);
      serve(to[0], from[1]);
      _exit(0);
    }
    ::close(to[0]);
    ::close(from[1]);
    out_ = to[1];
    in_ = from[0];
  }
  ~Launcher() {
    if (pid_ <= 0) return;
    ::close(out_);
    ::close(in_);
    waitpid(pid_, nullptr, 0);
  }

  // Runs the game with `args`: its wall time in seconds and its peak memory in kB.
  bool run(const std::vector<std::string>& args, double* seconds, long* peak_kb) {
    if (pid_ <= 0) return false;
    std::string blob;
    for (const std::string& a : args) blob += a + '\0';
    uint32_t n = uint32_t(blob.size());
    if (!write_all(out_, &n, sizeof n) || !write_all(out_, blob.data(), n)) return false;
    Result r{};
    if (!read_all(in_, &r, sizeof r)) return false;
    *seconds = r.seconds;
    *peak_kb = r.peak_kb;
    return r.ok;
  }

 private:
  struct Result {
    double seconds;
    long peak_kb;
    bool ok;
  };
  static bool write_all(int fd, const void* p, size_t n) {
    auto* c = static_cast<const char*>(p);
    while (n > 0) {
      ssize_t k = ::write(fd, c, n);
      if (k <= 0) return false;
      c += k, n -= size_t(k);
    }
    return true;
  }
  static bool read_all(int fd, void* p, size_t n) {
    auto* c = static_cast<char*>(p);
    while (n > 0) {
      ssize_t k = ::read(fd, c, n);
      if (k <= 0) return false;
      c += k, n -= size_t(k);
    }
    return true;
  }
  static void serve(int in, int out) {
    uint32_t n = 0;
    while (read_all(in, &n, sizeof n)) {
      std::string blob(n, '\0');
      if (!read_all(in, blob.data(), n)) return;
      std::vector<std::string> args;
      for (size_t at = 0; at < blob.size();) {
        size_t end = blob.find('\0', at);
        args.push_back(blob.substr(at, end - at));
        at = end + 1;
      }
      std::string settings = "/tmp/noggin-bench-" + std::to_string(::getpid()) + ".ini";
      std::remove(settings.c_str());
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
      Result r{std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(),
               ru.ru_maxrss, WIFEXITED(status) && WEXITSTATUS(status) == 0};
      std::remove(settings.c_str());
      if (!write_all(out, &r, sizeof r)) return;
    }
  }
  pid_t pid_ = -1;
  int out_ = -1, in_ = -1;
};

Launcher g_launcher;  // made before main, while the process is small

bool run_binary(const std::vector<std::string>& args, double* seconds, long* peak_kb) {
  return g_launcher.run(args, seconds, peak_kb);
}

// From the start of the process to its first frame drawn by the software renderer (the start-up
// scene), with that frame written out as PNG or not, and to the first frame of the Game scene.
void startup(benchmark::State& state, std::vector<std::string> args, bool png) {
  std::string shot = "/tmp/noggin-bench-first-frame-" + std::to_string(::getpid()) + ".png";
  if (png) {
    args.push_back("--screenshot");
    args.push_back(shot);
  }
  for (auto _ : state) {
    double s = 0;
    long kb = 0;
    if (!run_binary(args, &s, &kb)) state.SkipWithError("the game binary failed");
    state.SetIterationTime(s);
    std::remove(shot.c_str());
  }
}
void BM_StartupToFirstDrawnFrame(benchmark::State& state) {
  startup(state, {"--headless", "--frames", "1"}, true);
}
BENCHMARK(BM_StartupToFirstDrawnFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(5)->ReportAggregatesOnly(true);
void BM_StartupToFirstDrawnFrameNoPng(benchmark::State& state) {
  startup(state, {"--headless", "--frames", "1"}, false);
}
BENCHMARK(BM_StartupToFirstDrawnFrameNoPng)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(5)->ReportAggregatesOnly(true);
void BM_StartupToFirstGameFrame(benchmark::State& state) {
  startup(state, {"--headless", "--frames", "1", "--scene", "Game"}, false);
}
BENCHMARK(BM_StartupToFirstGameFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(5)->ReportAggregatesOnly(true);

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
