// The long soak (kept out of the default test run: ./dev soak builds with the sanitizers and runs
// it). NOGGIN_SOAK_RUNS sets the number of runs (default 40), NOGGIN_SOAK_JOBS how many run at
// once (default: half the machine's cores, at most 6).
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "support/soak.h"

TEST(Soak, ManyMatchesKeepEveryInvariant) {
  int runs = 40;
  if (const char* n = std::getenv("NOGGIN_SOAK_RUNS")) runs = std::max(1, std::atoi(n));
  int jobs = std::clamp(int(std::thread::hardware_concurrency()) / 2, 1, 6);
  if (const char* n = std::getenv("NOGGIN_SOAK_JOBS")) jobs = std::max(1, std::atoi(n));
  soak::Totals t = soak::play(runs, "soak", jobs);
  std::printf("%s\n", t.verdict().c_str());
  for (auto& p : t.problems) std::printf("  %s\n", p.c_str());
  EXPECT_TRUE(t.ok());
  // Random input plays whole matches: at least one a run on average.
  EXPECT_GE(t.fuzz_matches, t.fuzz_runs) << "too few fuzzed matches finished";
}
