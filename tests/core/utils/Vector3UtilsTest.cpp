/*
 * Checks that clamping and taking magnitudes treat each component on its own, for vectors of three
 * and of two components.
 */
#include <gtest/gtest.h>

#include "core/utils/Vector3Utils.h"

using namespace tessera::core;
using tessera::engine::Vector2;
using tessera::engine::Vector3;

TEST(Vector3UtilsTest, ClampHoldsEachComponentWithinItsOwnAxis) {
    struct Case {
        Vector3 value, min, max, expected;
    };
    // In the third row x rises from -4 to -2, y drops from 10 to 4 and z rises from 0.5 to 1, so
    // mixing up the axes would show.
    for (const Case& c : {
             Case{{5, -1, 2}, {0, 0, 0}, {3, 3, 3}, {3, 0, 2}},
             Case{{1, 2, 3}, {0, 0, 0}, {3, 3, 3}, {1, 2, 3}},
             Case{{-4, 10, 0.5f}, {-2, -1, 1}, {2, 4, 6}, {-2, 4, 1}},
             Case{{0, 0, 0}, {1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}},  // min above max: max wins
         }) {
        EXPECT_EQ(Vector3Utils::Clamp(c.value, c.min, c.max), c.expected)
            << c.value.x << "," << c.value.y << "," << c.value.z;
    }
    EXPECT_EQ(Vector3Utils::Clamp(Vector2{5, -1}, Vector2{0, 0}, Vector2{3, 3}), (Vector2{3, 0}));
    // Here only y is out of range: 2 rises to 2.5, while x stays at -0.5.
    EXPECT_EQ(Vector3Utils::Clamp(Vector2{-0.5f, 2}, Vector2{-1, 2.5f}, Vector2{1, 3}),
              (Vector2{-0.5f, 2.5f}));
}

TEST(Vector3UtilsTest, AbsTakesEachComponentsMagnitude) {
    EXPECT_EQ(Vector3Utils::Abs(Vector3{-1.5f, 0, 2}), (Vector3{1.5f, 0, 2}));
    EXPECT_EQ(Vector3Utils::Abs(Vector3{3, -7, -0.25f}), (Vector3{3, 7, 0.25f}));
    EXPECT_EQ(Vector3Utils::Abs(Vector2{-2, 4}), (Vector2{2, 4}));
}
