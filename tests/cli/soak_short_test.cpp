// A short soak in the default run: a few matches of the autopilot and of random input, every
// traced state checked.
#include <gtest/gtest.h>

#include "support/soak.h"

TEST(SoakShort, AFewMatchesKeepEveryInvariant) {
  soak::Totals t = soak::play(4, "soak-short", 2);
  std::printf("%s\n", t.verdict().c_str());
  for (auto& p : t.problems) std::printf("  %s\n", p.c_str());
  EXPECT_TRUE(t.ok());
  EXPECT_GE(t.matches, 6) << "the two autopilot runs play three matches each";
  EXPECT_GE(t.fuzz_matches, 2) << "random input plays whole matches";
}
