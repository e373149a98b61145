// Loading and storing the settings file: both stay linear in the number of keys, up to the
// largest file the game reads (a file of 80,000 keys is just under it).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log.h"
#include "engine/settings.h"

namespace {

std::filesystem::path settings_file(int keys) {
  auto dir = std::filesystem::temp_directory_path() / ("noggin-bench-settings-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto file = dir / ("settings-" + std::to_string(keys) + ".ini");
  std::ofstream out(file);
  for (int i = 0; i < keys; ++i) out << "k" << i << "=" << i % 10 << "\n";
  return file;
}

void BM_SettingsLoad(benchmark::State& state) {
  int keys = int(state.range(0));
  auto file = settings_file(keys);
  engine::Log log;
  log.set_echo(false);
  for (auto _ : state) {
    engine::Settings s(file, &log, nullptr);
    benchmark::DoNotOptimize(s.get_int("k0", 0));
  }
  state.SetComplexityN(keys);
  std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(BM_SettingsLoad)->Arg(1000)->Arg(10000)->Arg(80000)->Unit(benchmark::kMillisecond)->Complexity();

// One stored value in a file of that many keys: the file is read again and replaced.
void BM_SettingsStore(benchmark::State& state) {
  int keys = int(state.range(0));
  auto file = settings_file(keys);
  engine::Log log;
  log.set_echo(false);
  engine::Settings s(file, &log, nullptr);
  int v = 0;
  for (auto _ : state) s.set_int("k1", ++v);
  state.SetComplexityN(keys);
  std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(BM_SettingsStore)->Arg(1000)->Arg(10000)->Arg(80000)->Unit(benchmark::kMillisecond)->Complexity();

// What a windowed start reads of the file before the window opens (its remembered size), up to
// the largest file the game reads.
void BM_SettingsPeek(benchmark::State& state) {
  int keys = int(state.range(0));
  auto file = settings_file(keys);
  for (auto _ : state) benchmark::DoNotOptimize(engine::Settings::peek(file).size());
  state.SetComplexityN(keys);
  std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(BM_SettingsPeek)->Arg(1000)->Arg(10000)->Arg(80000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
