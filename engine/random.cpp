#include "engine/random.h"

namespace engine {

void Random::reseed(uint64_t seed) {
  seed_ = seed;
  state_ = 0;
  inc_ = (seed << 1u) | 1u;
  next_u32();
  state_ += 0x853c49e6748fea9bULL ^ seed;
  next_u32();
}

uint32_t Random::next_u32() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
  uint32_t rot = uint32_t(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

int Random::range(int a, int b) {
  if (b <= a) return a;
  uint32_t span = uint32_t(int64_t(b) - int64_t(a));
  // Rejection keeps every result equally likely.
  uint32_t limit = uint32_t(-span) % span;
  uint32_t r;
  do {
    r = next_u32();
  } while (r < limit);
  return int(int64_t(a) + int64_t(r % span));
}

float Random::value() {
  // 24 bits, scaled so that both 0 and 1 can come out.
  return float(next_u32() >> 8) / float(0xFFFFFF);
}

}  // namespace engine
