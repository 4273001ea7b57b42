/*
 * Draws from seeded generators and checks that sequences repeat, that two of them match pinned
 * values, and that integer and real ranges keep their bounds. Each generator starts from a fixed
 * seed, so a run gives the same numbers every time and the statistical limits cannot fail by
 * chance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/random.hpp"

using engine::Random;

namespace {

TEST(Random, SameSeedReplaysTheSameSequenceAndOtherSeedsDiffer) {
  Random a(42), b(42), c(43);
  std::vector<uint32_t> sa, sb, sc;
  for (int i = 0; i < 16; ++i) {
    sa.push_back(a.NextU32());
    sb.push_back(b.NextU32());
    sc.push_back(c.NextU32());
  }
  EXPECT_EQ(sa, sb);
  EXPECT_NE(sa, sc);
  // Seeding again after 16 draws must go back to the very start of the sequence.
  a.Seed(42);
  EXPECT_EQ(a.NextU32(), sa[0]);
}

TEST(Random, SequenceIsPinnedSoSavedSeedsReplayOnEveryBuild) {
  // PCG32 (XSH-RR) with our fixed stream, worked out by hand from the generator's definition;
  // a change here breaks every recorded replay.
  struct Case {
    uint64_t seed;
    std::vector<uint32_t> first;
  };
  for (const Case& c : {Case{0, {174444157u, 2543941438u, 3225358906u, 4049947941u}},
                        Case{2026, {1612038618u, 2947191489u, 87795088u, 2304567367u}}}) {
    Random r(c.seed);
    std::vector<uint32_t> got;
    for (size_t i = 0; i < c.first.size(); ++i) got.push_back(r.NextU32());
    EXPECT_EQ(got, c.first) << "seed " << c.seed;
  }
}

TEST(Random, IntegerDrawsExcludeTheUpperBoundAndReachEveryOtherValue) {
  Random r(7);
  std::map<int, int> seen;
  for (int i = 0; i < 20000; ++i) {
    int v = r.Range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
    ++seen[v];
  }
  // The assertions above admit only -3 to 3, which is seven values, so seven distinct keys mean
  // that each one was drawn.
  EXPECT_EQ(seen.size(), 7u);
  // Uniform within a loose band: 20000 / 7 ≈ 2857 each.
  for (auto [v, n] : seen) EXPECT_NEAR(n, 2857, 300) << v;
}

// {0, 1} is neither empty nor reversed, but with the upper bound excluded 0 is its only value.
TEST(Random, EmptyOrReversedIntegerRangeGivesTheLowerBound) {
  Random r(1);
  struct Case {
    int lo, hi;
  };
  for (Case c : {Case{5, 5}, Case{3, 2}, Case{0, 1}, Case{-10, -10}}) EXPECT_EQ(r.Range(c.lo, c.hi), c.lo);
}

// The width, INT32_MAX - INT32_MIN, is 4294967295 and does not fit in an int, so it must be worked
// out in a wider or unsigned type.
TEST(Random, FullWidthIntegerRangeDoesNotOverflow) {
  Random r(3);
  for (int i = 0; i < 1000; ++i) {
    int v = r.Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(v, INT32_MAX);
  }
}

TEST(Random, RealDrawsStayWithinBothBoundsAndReachTheirEnds) {
  Random r(11);
  // Start at the opposite ends, so that the first draw replaces both.
  float lo = 1, hi = 0;
  for (int i = 0; i < 200000; ++i) {
    float v = r.Range(-40.0f, 39.0f);
    ASSERT_GE(v, -40.0f);
    ASSERT_LE(v, 39.0f);
    float u = r.Value();
    lo = std::min(lo, u);
    hi = std::max(hi, u);
  }
  // With 200000 even draws about 20 are expected below 0.0001, and as many within 0.0001 of 1.
  EXPECT_LT(lo, 1e-4f);
  EXPECT_GT(hi, 1 - 1e-4f);
  EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
}

}  // namespace
