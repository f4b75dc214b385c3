/*
 * Checks the models built on top of the catalogue and the generator. A puzzle model takes its grid
 * size from a level and a difficulty and draws a structure for it on construction, while a piece
 * model looks its shape up by key. Neither constructor is given a service, so a kernel must have
 * been started before either is used. An unknown difficulty or a missing pattern throws, whereas a
 * piece key without a match only leaves the shape null.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Errors.h"
#include "levels/LevelModel.h"
#include "puzzle/model/PuzzleItemModel.h"
#include "puzzle/model/PuzzleModel.h"
#include "tests/puzzle/PuzzleKernelFixture.h"

namespace tessera::puzzle::tests {
namespace {

// Member order matters: level is built from def and state, so both are declared before it. The
// constructor body fills def only after that, so the tests rely on level seeing the later values.
class PuzzleModelTest : public ::testing::Test {
protected:
    PuzzleModelTest() {
        fixture.Start();
        def.Id = "level";
        def.SizeX = 4;
        def.SizeY = 3;
        def.SizeXM = 8;
        def.SizeYM = 6;
        def.SizeXH = 12;
        def.SizeYH = 9;
    }

    PuzzleKernelFixture fixture;
    core::LevelDef def;
    core::LevelState state{"level", false, false};
    levels::LevelModel level{def, &state};
};

TEST_F(PuzzleModelTest, SizeComesFromTheLevelByDifficulty) {
    const struct {
        Difficult Difficulty;
        engine::Vector2Int Size;
    } cases[] = {{Difficult::Easy, {4, 3}}, {Difficult::Medium, {8, 6}}, {Difficult::Hard, {12, 9}}};
    for (const auto& c : cases) {
        PuzzleModel model(level, c.Difficulty);
        EXPECT_EQ(&model.LevelModel(), &level);
        EXPECT_EQ(model.Difficult, c.Difficulty);
        EXPECT_EQ(model.Struct.Size, c.Size);
        // One preset per cell: 12, 48 and 108 for the three sizes.
        EXPECT_EQ(model.Struct.ItemPresets->size(), static_cast<std::size_t>(c.Size.x * c.Size.y));
    }
}

TEST_F(PuzzleModelTest, EachModelDrawsItsOwnStructureAndSettingOneDrawsNothing) {
    // An 8 x 6 grid has 7 * 6 = 42 inner edges across and 8 * 5 = 40 up, the 82 draws counted
    // below.
    PuzzleModel first(level, Difficult::Medium);
    PuzzleModel second(level, Difficult::Medium);
    // 82 inner edges: two equal draws would be a 1 in 2^82 chance.
    EXPECT_NE(first.Struct.ItemPresets, second.Struct.ItemPresets);

    // Seeding just before the assignment exposes a hidden draw: had the assignment taken one, the
    // 32 values collected next would be shifted against the reference sequence for seed 5.
    engine::Random::Seed(5);
    second.Struct = first.Struct;
    EXPECT_EQ(second.Struct.ItemPresets, first.Struct.ItemPresets);
    std::vector<int> next;
    for (int i = 0; i < 32; ++i) {
        next.push_back(engine::Random::Range(0, 2));
    }
    EXPECT_EQ(next, Draws(5, 32));
}

TEST_F(PuzzleModelTest, DifficultyOutsideTheEnumerationFailsWithoutAParameterName) {
    try {
        // 3 names no difficulty. The error carries the value as text and an empty parameter name.
        PuzzleModel model(level, static_cast<Difficult>(3));
        FAIL() << "no error";
    } catch (const engine::ArgumentOutOfRangeError& error) {
        EXPECT_EQ(error.ParameterName(), "");
        EXPECT_EQ(error.Value(), "3");
    }
}

TEST_F(PuzzleModelTest, LevelWithAPatternTheCatalogueLacksBuildsNoModel) {
    // This second kernel is started after the fixture's own, and the model must resolve from it.
    // Its catalogue has only the piece without connectors, while a 4 x 3 grid needs connectors on
    // its inner sides.
    PuzzleKernelFixture onlyStraight(
        std::vector{Preset("nnnn", "nnnn", {C::None, C::None, C::None, C::None}, 0)});
    onlyStraight.Start();
    EXPECT_THROW(PuzzleModel(level, Difficult::Easy), engine::KeyNotFoundError);
}

TEST_F(PuzzleModelTest, PieceModelResolvesItsShapeByKey) {
    engine::Sprite* picture = nullptr;
    PuzzleItemModel piece({{"nnnn", 0}, {0, 0}}, {1.0f, 1.0f}, picture);
    EXPECT_EQ(piece.Size(), engine::Vector2(1.0f, 1.0f));
    ASSERT_NE(piece.PuzzleItemType(), nullptr);
    // Compares addresses: the piece points at the catalogue's entry and holds no copy of it.
    EXPECT_EQ(piece.PuzzleItemType(), &fixture.Items->PuzzleItemTypes()[0]);
    EXPECT_EQ(piece.PuzzleItemType()->Key(), (PuzzleItemTypeKey{"nnnn", 0}));
    EXPECT_EQ(piece.PuzzleStructItem().Position, engine::Vector2Int(0, 0));

    const PuzzleItemTypeKey turned = fixture.Items->PuzzleItemTypes()[5].Key();
    PuzzleItemModel other({turned, {2, 1}}, {4.0f, 3.0f}, picture);
    EXPECT_EQ(other.PuzzleItemType()->Key(), turned);
}

TEST_F(PuzzleModelTest, PieceKeyNamingNoShapeLeavesTheShapeAbsent) {
    // Both parts of the key must match. The first piece has an unknown id; the second has a known
    // id with a rotation that the catalogue does not list for it.
    PuzzleItemModel lost({{"gone", 0}, {0, 0}}, {1.0f, 1.0f}, nullptr);
    EXPECT_EQ(lost.PuzzleItemType(), nullptr);
    PuzzleItemModel badTurn({{"nnnn", 1}, {0, 0}}, {1.0f, 1.0f}, nullptr);
    EXPECT_EQ(badTurn.PuzzleItemType(), nullptr);
}

}  // namespace
}  // namespace tessera::puzzle::tests
