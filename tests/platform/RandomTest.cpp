// The global random generator: repeatable sequences and the bounds of each range.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/app/Random.h"

using namespace engine;

TEST(Random, SameSeedSameSequenceOnEveryMachine) {
  Random::InitState(42);
  std::vector<int32_t> first;
  for (int i = 0; i < 5; ++i) first.push_back(Random::Range(0, 1000));
  Random::InitState(42);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::Range(0, 1000), first[static_cast<size_t>(i)]);
  Random::InitState(43);
  bool differs = false;
  for (int i = 0; i < 5; ++i) differs |= Random::Range(0, 1000) != first[static_cast<size_t>(i)];
  EXPECT_TRUE(differs);

  // Pinned values: any change to the generator or its seeding changes every seeded run.
  Random::InitState(12345);
  EXPECT_EQ(Random::Range(0, 1000000), 788716);
  EXPECT_EQ(Random::Range(0, 1000000), 367756);
  EXPECT_EQ(Random::Range(0, 1000000), 115199);
  EXPECT_EQ(Random::Range(0, 1000000), 799970);
  EXPECT_NEAR(Random::value(), 0.257733971f, 1e-7f);
}

TEST(Random, RangesKeepTheirBounds) {
  Random::InitState(7);
  bool sawMin = false, sawMaxMinusOne = false;
  for (int i = 0; i < 10000; ++i) {
    int32_t v = Random::Range(3, 7);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 7);
    sawMin |= v == 3;
    sawMaxMinusOne |= v == 6;
    float f = Random::Range(-1.5f, 2.5f);
    ASSERT_GE(f, -1.5f);
    ASSERT_LE(f, 2.5f);
    float u = Random::value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
  }
  EXPECT_TRUE(sawMin);
  EXPECT_TRUE(sawMaxMinusOne);
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
  // The widest range: its span does not overflow, so draws land on both sides of zero.
  bool negative = false, positive = false;
  for (int i = 0; i < 64; ++i) {
    const int32_t v = Random::Range(INT32_MIN, INT32_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative);
  EXPECT_TRUE(positive);
}
