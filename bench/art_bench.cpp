// Cost of painting the game's pictures: every picture of the catalogue (each avatar's faces and
// portrait, each arena's pitch, backdrop and strip, the controls, panels, announcements and
// effects), painted from scratch, as a run pays for the ones it shows the first time it shows
// them.
#include <benchmark/benchmark.h>

#include "art/catalog.h"

namespace {

void BM_PaintEveryPicture(benchmark::State& state) {
  int pictures = 0;
  for (auto _ : state) pictures = art::paint_every_picture_afresh();
  state.counters["pictures"] = pictures;
}
BENCHMARK(BM_PaintEveryPicture)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
