/*
 * Pins down how a cell of the puzzle becomes a place in the world, and when a dropped piece snaps
 * to it. The tests give the controller a cell size with Init, then a puzzle with SetPuzzle, and
 * then ask for positions, the board's size and the snapping distance. The expected values are
 * written out by hand, so a change to the layout formula shows up here. The last test covers the
 * round's counter, which decides when the puzzle is finished.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "puzzle/board/PuzzleGameLogic.h"
#include "puzzle/board/PuzzlePositionController.h"
#include "tests/puzzle/PuzzleKernelFixture.h"

namespace tessera::puzzle::tests {
namespace {

using engine::Vector3;

class PuzzlePositionControllerTest : public ::testing::Test {
protected:
    PuzzlePositionControllerTest() { fixture.Start(); }

    // Writes the size into the definition that the level refers to and builds a model from it. The
    // fixture keeps one model at a time: the next call replaces it.
    PuzzleModel& Puzzle(int columns, int rows) {
        def.SizeX = columns;
        def.SizeY = rows;
        _model = std::make_unique<PuzzleModel>(level, Difficult::Easy);
        return *_model;
    }
    // The preset key is a dummy, since positions and snapping go by the cell alone.
    static PuzzleStructItem Cell(int x, int y) { return {{"any", 0}, {x, y}}; }

    PuzzleKernelFixture fixture;
    core::LevelDef def;
    core::LevelState state{"level", false, false};
    levels::LevelModel level{def, &state};
    PuzzlePositionController controller;

private:
    std::unique_ptr<PuzzleModel> _model;
};

TEST_F(PuzzlePositionControllerTest, FourByThreeIsCentredOnTheOrigin) {
    controller.Init(fixture.Items->PuzzleCeilWordSize2());
    controller.SetPuzzle(&Puzzle(4, 3));
    EXPECT_EQ(controller.PuzzleWorldSize(), engine::Vector2(8.0f, 6.0f));
    // The middle of the first cell: -(4 - 1) * 2 / 2 = -3 and -(3 - 1) * 2 / 2 = -2. Each further
    // cell adds 2, so (3, 2) ends at (3, 2).
    EXPECT_EQ(controller.GetPuzzleItemPosition(Cell(0, 0)), Vector3(-3.0f, -2.0f, 0.0f));
    EXPECT_EQ(controller.GetPuzzleItemPosition(Cell(3, 2)), Vector3(3.0f, 2.0f, 0.0f));
    EXPECT_EQ(controller.GetPuzzleItemPosition(Cell(1, 1)), Vector3(-1.0f, 0.0f, 0.0f));
}

TEST_F(PuzzlePositionControllerTest, OneByOneSitsAtTheOrigin) {
    controller.Init({2.0f, 2.0f});
    controller.SetPuzzle(&Puzzle(1, 1));
    const auto& item = Puzzle(1, 1).Struct.ItemPresets->at(0);
    EXPECT_EQ(controller.GetPuzzleItemPosition(item), Vector3(0.0f));
}

TEST_F(PuzzlePositionControllerTest, SnapsStrictlyInsideNineTenthsOfACell) {
    controller.Init({2.0f, 2.0f});
    controller.SetPuzzle(&Puzzle(4, 3));
    // Nine tenths of the cell's width: 0.9 * 2 = 1.8.
    EXPECT_FLOAT_EQ(controller.MagnateDistance(), 1.8f);
    const Vector3 place = controller.GetPuzzleItemPosition(Cell(2, 1));
    // Along a slanted direction, depth included, as drops of loose pieces are.
    const Vector3 direction = glm::normalize(Vector3(0.6f, -0.7f, -0.2f));
    // Starts from a value that neither outcome writes, so the checks see that success stores the
    // cell's place and failure stores zero.
    Vector3 snapped{9.0f};
    EXPECT_TRUE(controller.TryMagnetizationToPlace(Cell(2, 1), place + direction * 1.79f, snapped));
    EXPECT_EQ(snapped, place);
    // Exactly 1.8 is already too far, as the comparison is strict. The drop below is off in depth
    // alone, which counts like any other direction.
    EXPECT_FALSE(controller.TryMagnetizationToPlace(Cell(2, 1), place + Vector3(1.8f, 0.0f, 0.0f), snapped));
    EXPECT_EQ(snapped, Vector3(0.0f));
    EXPECT_FALSE(
        controller.TryMagnetizationToPlace(Cell(2, 1), place + Vector3(0.0f, 0.0f, -1.85f), snapped));
}

TEST_F(PuzzlePositionControllerTest, NeverSnapsIntoAnotherCell) {
    controller.Init({2.0f, 2.0f});
    controller.SetPuzzle(&Puzzle(4, 3));
    Vector3 snapped;
    // Neighbouring cells are 2 apart, more than the 1.8 of the snapping distance, so a piece
    // dropped on the middle of a wrong cell stays loose.
    const Vector3 otherCell = controller.GetPuzzleItemPosition(Cell(3, 1));
    EXPECT_FALSE(controller.TryMagnetizationToPlace(Cell(1, 1), otherCell, snapped));
    EXPECT_TRUE(controller.TryMagnetizationToPlace(Cell(3, 1), otherCell, snapped));
}

TEST_F(PuzzlePositionControllerTest, OtherCellSizesKeepATwoUnitPitch) {
    controller.Init({3.0f, 1.0f});
    controller.SetPuzzle(&Puzzle(4, 3));
    EXPECT_EQ(controller.PuzzleWorldSize(), engine::Vector2(12.0f, 3.0f));
    // The first cell follows from the given size, -(12 - 3) / 2 = -4.5 and -(3 - 1) / 2 = -1,
    // while the step to the next one stays 2 on both axes: -4.5 + 2 = -2.5.
    EXPECT_EQ(controller.GetPuzzleItemPosition(Cell(0, 0)), Vector3(-4.5f, -1.0f, 0.0f));
    EXPECT_EQ(controller.GetPuzzleItemPosition(Cell(1, 0)), Vector3(-2.5f, -1.0f, 0.0f));
    EXPECT_EQ(controller.GetPuzzleItemPosition(Cell(0, 1)), Vector3(-4.5f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(controller.MagnateDistance(), 2.7f);  // only the x size counts
}

TEST_F(PuzzlePositionControllerTest, GameLogicFinishesWhenEveryPieceIsPlaced) {
    PuzzleGameLogic logic;
    EXPECT_FALSE(logic.IsFinish());
    // Placing a piece with no round started must not count as finished, although there are no
    // pieces left to place.
    logic.PlacePuzzle();
    EXPECT_FALSE(logic.IsFinish());  // still no puzzle
    logic.StartRound(&Puzzle(4, 3));
    // Eleven of the twelve pieces, one short of the end, so the next call is the one that
    // finishes.
    for (int i = 0; i < 11; ++i) {
        logic.PlacePuzzle();
    }
    EXPECT_FALSE(logic.IsFinish());
    logic.PlacePuzzle();
    EXPECT_TRUE(logic.IsFinish());
    // A new round starts counting from zero; the twelve pieces of the last one would otherwise
    // finish this two-piece puzzle at once.
    logic.StartRound(&Puzzle(2, 1));
    EXPECT_EQ(logic.PlacedCount(), 0);
    EXPECT_FALSE(logic.IsFinish());
}

}  // namespace
}  // namespace tessera::puzzle::tests
