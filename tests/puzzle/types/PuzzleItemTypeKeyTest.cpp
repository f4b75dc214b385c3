/*
 * Checks equality, hashing and text of the key that names a piece shape by id and rotation, and of
 * the struct item that joins such a key to a grid cell. The item's hash is built on the key's
 * hash, which is built on the text hash, so a change in the lowest one alters them all.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "puzzle/types/PuzzleItemTypeKey.h"
#include "puzzle/types/PuzzleStructItem.h"

namespace tessera::puzzle {
namespace {

TEST(PuzzleItemTypeKeyTest, ToStringNamesIdAndRotation) {
    EXPECT_EQ((PuzzleItemTypeKey{"nnnn", 0}).ToString(), "Id: nnnn, Rotation: 0");
    EXPECT_EQ((PuzzleItemTypeKey{"iono", 3}).ToString(), "Id: iono, Rotation: 3");
}

TEST(PuzzleItemTypeKeyTest, KeysDifferingInRotationAreDifferentAndHashApart) {
    const PuzzleItemTypeKey a{"nnnn", 0};
    const PuzzleItemTypeKey b{"nnnn", 1};
    EXPECT_FALSE(a.Equals(b));
    EXPECT_NE(a, b);
    EXPECT_NE(a.GetHashCode(), b.GetHashCode());
    // Rotation 0 leaves the product as it is and rotation 1 flips its lowest bit, so the two
    // hashes differ by exactly that bit.
    EXPECT_EQ(a.GetHashCode() ^ 1, b.GetHashCode());  // text hash * 397 xor rotation
    EXPECT_TRUE(a.Equals(PuzzleItemTypeKey{std::string("nnnn"), 0}));
}

TEST(PuzzleItemTypeKeyTest, AbsentIdsAreEqualAndHashToTheRotation) {
    const PuzzleItemTypeKey none{std::nullopt, 5};
    EXPECT_EQ(none, (PuzzleItemTypeKey{std::nullopt, 5}));
    EXPECT_NE(none, (PuzzleItemTypeKey{"", 5}));
    // An absent id contributes zero: 0 * 397 xor 5 is 5.
    EXPECT_EQ(none.GetHashCode(), 5);
}

TEST(PuzzleItemTypeKeyTest, HashIsTheSameInEveryRun) {
    // Saved structures and sets of keys must not depend on a per-run seed.
    EXPECT_EQ(PuzzleItemTypeKey::HashText(""), static_cast<std::int32_t>(2166136261u));
    // These are the 32-bit FNV-1a results; std::hash gives no such fixed value across libraries.
    EXPECT_EQ(PuzzleItemTypeKey::HashText("a"), static_cast<std::int32_t>(0xe40c292cu));
}

TEST(PuzzleStructItemTest, EqualWhenKeyAndCellAreEqual) {
    const PuzzleStructItem a{{"iiio", 2}, {3, 1}};
    EXPECT_TRUE(a.Equals(PuzzleStructItem{{"iiio", 2}, {3, 1}}));
    EXPECT_FALSE(a.Equals(PuzzleStructItem{{"iiio", 1}, {3, 1}}));
    EXPECT_FALSE(a.Equals(PuzzleStructItem{{"iiin", 2}, {3, 1}}));
    EXPECT_FALSE(a.Equals(PuzzleStructItem{{"iiio", 2}, {1, 3}}));
    // The cell (3, 1) gives 3 xor 4 = 7, while (1, 3) gives 1 xor 12 = 13, so swapped coordinates
    // hash apart. Unsigned arithmetic is used because it wraps, where signed overflow is
    // undefined.
    const std::uint32_t expected =
        static_cast<std::uint32_t>(a.PuzzleKey.GetHashCode()) * 397u ^ (3u ^ (1u << 2));
    EXPECT_EQ(a.GetHashCode(), static_cast<std::int32_t>(expected));
    std::unordered_set<PuzzleStructItem> set{a, PuzzleStructItem{{"iiio", 2}, {1, 3}}};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_TRUE(set.contains(PuzzleStructItem{{"iiio", 2}, {3, 1}}));
}

}  // namespace
}  // namespace tessera::puzzle
