// The game's one seeded random generator (PCG32). The same seed gives the same draws on every
// machine and build.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);
  uint64_t seed() const { return seed_; }
  // The generator's whole state: a copy draws what this one will.
  struct State {
    uint64_t state = 0, inc = 0;
  };
  State state() const { return {state_, inc_}; }
  void set_state(State s) {
    state_ = s.state;
    inc_ = s.inc | 1u;
  }

  uint32_t next_u32();
  // An integer from a up to, not including, b (uniform). Returns a when b <= a.
  int range(int a, int b);
  // A float from 0 to 1, both ends included.
  float value();
  // A float from a to b, both ends included.
  float range(float a, float b) { return a + (b - a) * value(); }

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
  uint64_t seed_ = 0;
};

}  // namespace engine
