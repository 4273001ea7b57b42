#pragma once
// The one random source of the engine: PCG32 (O'Neill's permuted congruential generator),
// so a seed replays the same sequence on every standard library.
#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
  void Seed(uint64_t seed);
  uint32_t NextU32();
  // Unbiased draw in [0, bound); 0 when bound is 0.
  uint32_t Below(uint32_t bound);
  // Integer draw: minInclusive .. maxExclusive - 1; min when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Real draw with both bounds included.
  float Range(float a, float b);
  // Real in [0, 1], both ends included.
  float Value();

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
};

}  // namespace engine
