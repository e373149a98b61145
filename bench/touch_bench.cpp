// Fingers: one tick in which N fingers go down on the Game scene (spread over the movement
// area, the action area and the pitch between them) and one in which they all come up, with
// Complexity() reporting how the cost grows with N (linear: each finger is found by its id).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/engine.h"
#include "engine/ui.h"
#include "match/game_controller.h"
#include "match/pause_manager.h"
#include "scenes/scenes.h"

namespace {

void BM_FingersDownAndUpInOneTick(benchmark::State& state) {
  const int n = int(state.range(0));
  engine::NullPlatform platform({2340, 1080});
  engine::Engine eng({}, &platform);
  eng.log().set_echo(false);
  eng.settings().set_int("Tutorial", 1);
  scenes::register_all(eng);
  eng.load_scene(scenes::kGame);
  eng.run_frames(1);
  eng.scene().for_each_component<PauseManager>([](PauseManager& p) { p.tutorialFinished(); });
  eng.run_frames(2);
  std::vector<engine::Vec2> at(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    at[size_t(i)] = {float((i * 7919) % 2340), float((i * 104729) % 700)};
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) eng.input().push_pointer(engine::PointerPhase::Down, i, at[size_t(i)]);
    eng.run_frames(1);
    for (int i = 0; i < n; ++i) eng.input().push_pointer(engine::PointerPhase::Up, i, at[size_t(i)]);
    eng.run_frames(1);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_FingersDownAndUpInOneTick)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Complexity();

}  // namespace
