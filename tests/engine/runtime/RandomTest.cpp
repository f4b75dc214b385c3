/*
 * Checks that seeded random draws stay inside their ranges and can be repeated: an int range
 * leaves out its upper bound, a float range may touch it, and seeding again with the same number
 * restarts the sequence.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/runtime/Random.h"

using tessera::engine::Random;

TEST(RandomTest, IntegerRangeExcludesMaxAndReachesMin) {
    Random::Seed(1);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        const int value = Random::Range(2, 5);
        ASSERT_GE(value, 2);
        ASSERT_LT(value, 5);
        seen.insert(value);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
    // An empty range cannot exclude its maximum, so it gives back its minimum.
    EXPECT_EQ(Random::Range(4, 4), 4);
}

TEST(RandomTest, FloatRangeStaysInsideBothEnds) {
    Random::Seed(2);
    for (int i = 0; i < 1000; ++i) {
        const float value = Random::Range(-1.5f, 2.5f);
        ASSERT_GE(value, -1.5f);
        ASSERT_LE(value, 2.5f);
    }
}

TEST(RandomTest, SameSeedGivesSameDraws) {
    Random::Seed(42);
    const int a = Random::Range(0, 1000000);
    const float b = Random::Range(0.0f, 1.0f);
    Random::Seed(42);
    EXPECT_EQ(Random::Range(0, 1000000), a);
    EXPECT_EQ(Random::Range(0.0f, 1.0f), b);
}
