/*
 * Checks the random source for range limits, coverage, replay from a saved state and dependence on
 * the seed. The generator is static and shared, so each test seeds it first, which also makes the
 * results repeatable.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace zv {
namespace {

TEST(RandomTest, IntegerDrawsStayInHalfOpenRangesAndCoverThem) {
  Random::InitState(7);
  // The upper bound is excluded. Ranges that are empty or reversed, such as {10, 4}, give min, and
  // the widest one has a span that does not fit in an int.
  const struct {
    int min, max;
  } cases[] = {{0, 2}, {-3, 3}, {5, 6}, {INT_MIN, INT_MAX}, {10, 4}, {8, 8}};
  for (const auto& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int v = Random::Range(c.min, c.max);
      if (c.max <= c.min) {
        ASSERT_EQ(v, c.min);
      } else {
        ASSERT_GE(v, c.min);
        ASSERT_LT(v, c.max);
      }
      seen.insert(v);
    }
    // Small ranges are covered completely.
    if (c.max > c.min && static_cast<long long>(c.max) - c.min <= 6) {
      EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.max - c.min)) << c.min << ".." << c.max;
    }
  }
}

TEST(RandomTest, RealDrawsIncludeBothEnds) {
  Random::InitState(11);
  float lowest = 1, highest = 0;
  // With 200000 draws about 200 fall within 0.001 of each end, so the checks on lowest and highest
  // hold without needing an exact 0 or 1.
  for (int i = 0; i < 200000; ++i) {
    const float v = Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  EXPECT_LT(lowest, 1e-3f);
  EXPECT_GT(highest, 1.0f - 1e-3f);
  for (int i = 0; i < 1000; ++i) {
    const float v = Random::Range(2.8f, 7.5f);
    ASSERT_GE(v, 2.8f);
    ASSERT_LE(v, 7.5f);
  }
}

TEST(RandomTest, SavedStateReplaysTheStreamAndSeedsDiffer) {
  Random::InitState(42);
  const Random::State saved = Random::GetState();
  std::vector<std::uint32_t> first;
  for (int i = 0; i < 8; ++i) first.push_back(Random::NextU32());
  Random::SetState(saved);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Random::NextU32(), first[i]);

  Random::InitState(43);
  EXPECT_NE(Random::NextU32(), first[0]);
  // An all-zero state would stick at zero for ever; it is refused.
  Random::SetState({0, 0, 0, 0});
  std::set<std::uint32_t> values;
  // A generator stuck on one value would leave a single entry in the set.
  for (int i = 0; i < 16; ++i) values.insert(Random::NextU32());
  EXPECT_GT(values.size(), 8u);
}

}  // namespace
}  // namespace zv
