// The instant replay of a goal scored late in a long match: the longest frame from the press that
// asks for it until play goes on where it was (the replay shown at a tick a frame, undrawn). The
// argument is the match time in seconds after which the goal comes: the replay of the first goal
// from then on is measured. Target: no frame over 16.7 ms at any match time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "app/autopilot.h"
#include "engine/engine.h"
#include "match/instant_replay.h"
#include "scenes/scenes.h"

namespace {

void BM_ReplayLongestFrame(benchmark::State& state) {
  const int64_t after_ticks = state.range(0) * 60;
  double longest_ms = 0, goal_s = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::EngineConfig config;
    config.seed = 1;
    engine::Engine eng(config);
    eng.log().set_echo(false);
    eng.settings().set_int("TimeMinutes", 3);  // 600 s
    eng.settings().set_int("ScoreLimit", 3);   // 30 goals
    eng.settings().set_int("Tutorial", 1);
    scenes::register_all(eng);
    app::Autopilot pilot(1);
    bool piloting = true;
    eng.add_frame_hook([&](engine::Engine& e) {
      if (piloting) pilot.frame(e);
    });
    eng.load_scene(scenes::kGame);
    InstantReplay* offer = nullptr;
    eng.scene().for_each_component<InstantReplay>([&](InstantReplay& r) { offer = &r; });
    if (!offer) return state.SkipWithError("no instant replay in the Game scene");
    // Play to the first goal after the given time, then a few frames into the wait.
    int64_t goal = 0;
    while (eng.time().frame() < 60 * 700 && !eng.quit_requested()) {
      eng.run_frame();
      if (eng.scene_ticks() > after_ticks && offer->offered() && offer->goalTick() > after_ticks) {
        goal = offer->goalTick();
        break;
      }
    }
    if (!goal) return state.SkipWithError("no goal after that time");
    piloting = false;
    eng.run_frames(20);
    goal_s = double(goal) / 60;
    eng.input().push_key(engine::Key::R, true);
    eng.input().push_key(engine::Key::R, false);
    state.ResumeTiming();
    longest_ms = 0;
    int frames = 0;
    do {
      auto t0 = std::chrono::steady_clock::now();
      eng.run_frame();
      longest_ms = std::max(
          longest_ms,
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      ++frames;
    } while ((eng.replaying() || frames < 2) && frames < 60 * 30);
  }
  state.counters["longest_frame_ms"] = longest_ms;
  state.counters["goal_at_s"] = goal_s;
}
BENCHMARK(BM_ReplayLongestFrame)
    ->Arg(18)
    ->Arg(254)
    ->Arg(510)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
