// The long soak (kept out of the default test run: ./dev soak builds with the sanitizers and runs
// it). NOGGIN_SOAK_RUNS sets the number of runs (default 40).
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/soak.h"

TEST(Soak, ManyMatchesKeepEveryInvariant) {
  int runs = 40;
  if (const char* n = std::getenv("NOGGIN_SOAK_RUNS")) runs = std::max(1, std::atoi(n));
  soak::Totals t = soak::play(runs, "soak");
  std::printf("%s\n", t.verdict().c_str());
  for (auto& p : t.problems) std::printf("  %s\n", p.c_str());
  EXPECT_TRUE(t.ok());
}
