// The instant replay of a goal scored late in a long match: the longest frame from the press that
// asks for it until play goes on where it was (the replay shown at a tick a frame, undrawn). The
// argument is the match time in seconds after which the goal comes: the replay of the first goal
// from then on is measured (in the first of seeds 1-8 whose match has one). Target: no frame over 16.7 ms at any match time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "app/autopilot.h"
#include "engine/engine.h"
#include "match/instant_replay.h"
#include "scenes/scenes.h"

namespace {

void BM_ReplayLongestFrame(benchmark::State& state) {
  const int64_t after_ticks = state.range(0) * 60;
  double longest_ms = 0, goal_s = 0, used_seed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The first seed (of a few) whose match has a goal after that time.
    std::unique_ptr<engine::Engine> owned;
    std::unique_ptr<app::Autopilot> pilot;
    bool piloting = true;
    int64_t goal = 0;
    for (uint64_t seed = 1; seed <= 8 && !goal; ++seed) {
      used_seed = double(seed);
      owned.reset();
      engine::EngineConfig config;
      config.seed = seed;
      owned = std::make_unique<engine::Engine>(config);
      engine::Engine& e = *owned;
      e.log().set_echo(false);
      e.settings().set_int("TimeMinutes", 3);  // 600 s
      e.settings().set_int("ScoreLimit", 3);   // 30 goals
      e.settings().set_int("Tutorial", 1);
      scenes::register_all(e);
      pilot = std::make_unique<app::Autopilot>(1);
      piloting = true;
      app::Autopilot* p = pilot.get();
      e.add_frame_hook([p, &piloting](engine::Engine& en) {
        if (piloting) p->frame(en);
      });
      e.load_scene(scenes::kGame);
      InstantReplay* offer = nullptr;
      e.scene().for_each_component<InstantReplay>([&](InstantReplay& r) { offer = &r; });
      if (!offer) return state.SkipWithError("no instant replay in the Game scene");
      // Play to the first goal after the given time (in this match), then into the wait.
      const uint64_t loads = e.scene_loads();
      while (e.time().frame() < 60 * 700 && !e.quit_requested() && e.scene_loads() == loads) {
        e.run_frame();
        if (e.scene_ticks() > after_ticks && offer->offered() && offer->goalTick() > after_ticks) {
          goal = offer->goalTick();
          break;
        }
      }
    }
    if (!goal) return state.SkipWithError("no goal after that time");
    engine::Engine& eng = *owned;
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
  state.counters["seed"] = used_seed;
}
BENCHMARK(BM_ReplayLongestFrame)
    ->Arg(18)
    ->Arg(254)
    ->Arg(510)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
