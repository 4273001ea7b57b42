/*
 * All draws come from one 64-bit state that NextU32 advances, so a sequence depends on the order
 * of calls as well as the seed; Below may take several steps for one result.
 */
#include "engine/random.hpp"

namespace engine {

void Random::Seed(uint64_t seed) {
  state_ = 0;
  inc_ = (0xda3e39cb94b95bdbULL << 1u) | 1u;
  NextU32();
  state_ += seed;
  NextU32();
}

uint32_t Random::NextU32() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
  uint32_t rot = uint32_t(old >> 59u);
  // The mask makes the left shift 0 when rot is 0, where a shift by 32 would be undefined.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

uint32_t Random::Below(uint32_t bound) {
  if (bound == 0) return 0;
  // Lemire's multiply-and-reject: no modulo bias.
  uint64_t m = uint64_t(NextU32()) * bound;
  uint32_t low = uint32_t(m);
  if (low < bound) {
    // This is 2^32 mod bound: for bound 6 it is 4, so a low part of 0 to 3 is drawn again.
    uint32_t threshold = uint32_t(-bound) % bound;
    while (low < threshold) {
      m = uint64_t(NextU32()) * bound;
      low = uint32_t(m);
    }
  }
  return uint32_t(m >> 32);
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  uint32_t span = uint32_t(int64_t(maxExclusive) - int64_t(minInclusive));
  return int(int64_t(minInclusive) + Below(span));
}

float Random::Value() {
  // 24 bits over 2^24 - 1 so that both 0 and 1 can come out.
  return float(NextU32() >> 8) / float((1u << 24) - 1u);
}

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

}  // namespace engine
