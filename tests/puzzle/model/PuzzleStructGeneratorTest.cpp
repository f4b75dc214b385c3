/*
 * Checks how a grid is cut into pieces whose sides fit. The generator visits the cells column by
 * column, draws a connector for each inner edge once, gives the neighbour the complement and
 * leaves the border straight; the catalogue then turns each pattern into a piece key. The tests
 * seed the shared random source, generate, and compare the outcome with a reference sequence for
 * the same seed. The order of draws is therefore part of what is fixed here, not only the fit of
 * the pieces.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/runtime/Errors.h"
#include "puzzle/types/PuzzleConnectionUtils.h"
#include "tests/puzzle/PuzzleKernelFixture.h"

namespace tessera::puzzle::tests {
namespace {

using engine::Vector2Int;

class PuzzleStructGeneratorTest : public ::testing::Test {
protected:
    PuzzleStructGeneratorTest() { fixture.Start(); }

    // Seeds right before generating, so the draws start at the head of the sequence for that seed
    // and can be compared with Draws for the same seed.
    PuzzleStruct Generate(Vector2Int size, std::uint64_t seed = 7) {
        engine::Random::Seed(seed);
        return fixture.Generator->Generate(size);
    }
    PuzzleItemConnectors ConnectorsAt(const PuzzleStruct& s, int x, int y) {
        // Items are stored column by column: in a 3 x 2 grid the cell (1, 1) is at 1 * 2 + 1 = 3.
        // The position check catches a change of that order, which would otherwise give the
        // connectors of another cell.
        const auto& item = s.ItemPresets->at(static_cast<std::size_t>(x * s.Size.y + y));
        EXPECT_EQ(item.Position, Vector2Int(x, y));
        return fixture.TypeOf(item.PuzzleKey).Connectors();
    }
    // How many draws the last Generate took: the generator's next draws are the reference's from there.
    int DrawsTaken(std::uint64_t seed) {
        // Takes 64 further values from the shared source, so it must come directly after Generate
        // and works only once per run. They are collected before the reference is made, to keep
        // that from disturbing them.
        std::vector<int> next;
        for (int i = 0; i < 64; ++i) {
            next.push_back(engine::Random::Range(0, 2));
        }
        const std::vector<int> reference = Draws(seed, 200);
        // The offset at which the 64 values line up with the reference is the number of draws
        // already used. The bound keeps the comparison inside the 200 values, so up to 136 draws
        // can be recognised; beyond that the result is -1.
        for (int offset = 0; offset + 64 <= 200; ++offset) {
            if (std::equal(next.begin(), next.end(), reference.begin() + offset)) {
                return offset;
            }
        }
        return -1;
    }

    PuzzleKernelFixture fixture;
};

TEST_F(PuzzleStructGeneratorTest, OneByOneIsTheAllStraightPieceAndDrawsNothing) {
    // All four sides lie on the border, so there is no inner edge to draw for.
    const PuzzleStruct s = Generate({1, 1}, 11);
    EXPECT_EQ(DrawsTaken(11), 0);
    ASSERT_EQ(s.ItemPresets->size(), 1u);
    EXPECT_EQ(s.ItemPresets->at(0).PuzzleKey, (PuzzleItemTypeKey{"nnnn", 0}));
    EXPECT_EQ(ConnectorsAt(s, 0, 0), (PuzzleItemConnectors{C::None, C::None, C::None, C::None}));
}

TEST_F(PuzzleStructGeneratorTest, TwoByOneDrawsTheSharedSideOnceAndTheNeighbourTakesItsComplement) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        // A draw is 0 or 1 and is cast directly to a connector, so the numeric values of the
        // enumeration are part of the result.
        const C drawn = static_cast<C>(Draws(seed, 1)[0]);
        const PuzzleStruct s = Generate({2, 1}, seed);
        EXPECT_EQ(DrawsTaken(seed), 1);
        EXPECT_EQ(s.Size, Vector2Int(2, 1));
        ASSERT_EQ(s.ItemPresets->size(), 2u);
        // The draw belongs to the Right side of the first cell. The second cell takes the opposite
        // connector on its Left side and draws nothing itself.
        EXPECT_EQ(ConnectorsAt(s, 0, 0), (PuzzleItemConnectors{C::None, C::None, C::None, drawn}));
        const C complement = drawn == C::In ? C::Out : C::In;
        EXPECT_EQ(s.ItemPresets->at(1).Position, Vector2Int(1, 0));
        EXPECT_EQ(fixture.TypeOf(s.ItemPresets->at(1).PuzzleKey).Connectors(),
                  (PuzzleItemConnectors{C::None, complement, C::None, C::None}));
    }
}

// Draws go in cell order, column by column, Up before Right within a cell.
TEST_F(PuzzleStructGeneratorTest, ThreeByTwoDrawsSevenTimesInVisitingOrder) {
    const std::uint64_t seed = 99;
    const std::vector<int> d = Draws(seed, 7);
    const PuzzleStruct s = Generate({3, 2}, seed);
    // A 3 x 2 grid has 2 * 2 = 4 inner edges across and 3 * 1 = 3 up, seven in all.
    EXPECT_EQ(DrawsTaken(seed), 7);
    const std::vector<Vector2Int> order = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};
    ASSERT_EQ(s.ItemPresets->size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(s.ItemPresets->at(i).Position, order[i]);
    }
    auto c = [](int v) { return static_cast<C>(v); };
    // (0,0): Up d0, Right d1. (0,1): Right d2. (1,0): Up d3, Right d4. (1,1): Right d5. (2,0): Up d6.
    EXPECT_EQ(ConnectorsAt(s, 0, 0).Up, c(d[0]));
    EXPECT_EQ(ConnectorsAt(s, 0, 0).Right, c(d[1]));
    EXPECT_EQ(ConnectorsAt(s, 0, 1).Right, c(d[2]));
    EXPECT_EQ(ConnectorsAt(s, 1, 0).Up, c(d[3]));
    EXPECT_EQ(ConnectorsAt(s, 1, 0).Right, c(d[4]));
    EXPECT_EQ(ConnectorsAt(s, 1, 1).Right, c(d[5]));
    EXPECT_EQ(ConnectorsAt(s, 2, 0).Up, c(d[6]));
}

TEST_F(PuzzleStructGeneratorTest, NeighboursFitAndOnlyTheBorderIsStraight) {
    // The sizes one cell wide or high have pieces with straight sides on two opposite borders.
    for (Vector2Int size : {Vector2Int(7, 5), Vector2Int(1, 6), Vector2Int(6, 1), Vector2Int(12, 9)}) {
        for (std::uint64_t seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE(testing::Message() << size.x << "x" << size.y << " seed " << seed);
            const PuzzleStruct s = Generate(size, seed);
            ASSERT_EQ(s.ItemPresets->size(), static_cast<std::size_t>(size.x * size.y));
            for (int x = 0; x < size.x; ++x) {
                for (int y = 0; y < size.y; ++y) {
                    const auto here = ConnectorsAt(s, x, y);
                    // Comparing two conditions tests both directions: a border side must be
                    // straight, and an inner side must not be.
                    EXPECT_EQ(here.Left == C::None, x == 0);
                    EXPECT_EQ(here.Right == C::None, x == size.x - 1);
                    EXPECT_EQ(here.Down == C::None, y == 0);
                    EXPECT_EQ(here.Up == C::None, y == size.y - 1);
                    // The last column has no neighbour to the right. Looking only right and up
                    // still covers each inner edge once.
                    if (x + 1 < size.x) {
                        EXPECT_EQ(here.Right, PuzzleConnectionUtils::Flip(ConnectorsAt(s, x + 1, y).Left));
                    }
                    if (y + 1 < size.y) {
                        EXPECT_EQ(here.Up, PuzzleConnectionUtils::Flip(ConnectorsAt(s, x, y + 1).Down));
                    }
                }
            }
        }
    }
}

TEST_F(PuzzleStructGeneratorTest, ZeroDimensionGivesNoItemsAndNegativeFails) {
    for (Vector2Int size : {Vector2Int(0, 3), Vector2Int(4, 0), Vector2Int(0, 0)}) {
        const PuzzleStruct s = Generate(size);
        EXPECT_EQ(s.Size, size);
        // An empty grid still has a list, one with no items, which is not the same as an absent
        // list.
        ASSERT_TRUE(s.ItemPresets.has_value());
        EXPECT_TRUE(s.ItemPresets->empty());
    }
    try {
        // The check applies to a single negative dimension too, and the error names the parameter.
        Generate({-1, 3});
        FAIL() << "no error";
    } catch (const engine::ArgumentOutOfRangeError& error) {
        EXPECT_EQ(error.ParameterName(), "size");
    }
}

TEST(PuzzleStructGeneratorCatalogueTest, PatternMissingFromTheCatalogueFailsTheStructure) {
    PuzzleKernelFixture fixture(std::vector{Preset("nnnn", "nnnn", {C::None, C::None, C::None, C::None}, 0)});
    fixture.Start();
    // A single cell needs only the straight piece, so this catalogue is enough for it. In a 2 x 2
    // grid each cell has two inner sides with connectors, and the first lookup fails.
    EXPECT_EQ(fixture.Generator->Generate({1, 1}).ItemPresets->size(), 1u);
    EXPECT_THROW(fixture.Generator->Generate({2, 2}), engine::KeyNotFoundError);
}

}  // namespace
}  // namespace tessera::puzzle::tests
