// A panel slot's height and the scale of its piece over time: growing in, collapsing from full
// size to minus the spacing, growing again for the same piece, and a collapse that is stopped
// with the slot's other tweens.
#include <gtest/gtest.h>

#include "tests/puzzle/screen/PuzzleScreenFixture.h"

namespace tessera::puzzle::tests {
namespace {

using engine::Vector3;

// Holds the piece along with the slot, because the tests check both the slot's rectangle and the
// scale given to the piece shown in it.
class UiPuzzleItemViewModelTest : public PuzzleScreenFixture {
protected:
    // A 2x2 puzzle whose pieces all lie loose, and a slot made for one of them.
    UiPuzzleItemViewModel& SlotForAPiece() {
        levels::LevelModel& shown = PublishedLevel(2, 2);
        // This model is built only to read which cells the cut produces, so that the saved record
        // names the cells of the puzzle shown below.
        PuzzleModel probe(shown, Difficult::Easy);
        std::vector<core::PuzzleItemState> states;
        for (const PuzzleStructItem& cell : *probe.Struct.ItemPresets) {
            states.push_back({cell, Vector3(-1.0f, 0.0f, -0.1f), core::PuzzleItemStateCondition::OnScene, 0});
        }
        // The record must be stored before ShowPuzzle, so that the puzzle can start with its
        // pieces loose.
        SaveRecord(probe, states);
        ShowPuzzle(shown);
        piece = Pieces()[0];
        screen->ItemToScreen(*piece);
        return *screen->Puzzles()[0];
    }
    // Slot size divided by this height is the scale at which one cell exactly fills the slot.
    float CellHeight() const { return puzzle.Items->PuzzleCeilWordSize3().y; }

    PuzzleItemViewModel* piece = nullptr;
};

TEST_F(UiPuzzleItemViewModelTest, AFreshSlotIsFullWidthAndGrowsFromNothingToItsSizeInHalfASecond) {
    UiPuzzleItemViewModel& slot = SlotForAPiece();
    EXPECT_FLOAT_EQ(slot.Size(), 1080.0f * 0.18f) << "the slot template's share of the canvas height";
    EXPECT_FLOAT_EQ(slot.Rect().Width(), slot.Size());
    EXPECT_FLOAT_EQ(slot.Rect().Height(), 0.0f);

    // 0.25 s falls inside the growth; with the next 0.3 s the total is 0.55 s, just past its end.
    RunSeconds(0.25);
    EXPECT_GT(slot.Rect().Height(), 0.0f);
    EXPECT_LT(slot.Rect().Height(), slot.Size());
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(slot.Rect().Height(), slot.Size());
    EXPECT_FLOAT_EQ(slot.Rect().Width(), slot.Size());
    const float k = slot.Size() / CellHeight();
    EXPECT_NEAR(piece->GetTransform().LocalScale().x, k, 1e-3f) << "one cell fills the slot's height";
    EXPECT_NEAR(piece->GetTransform().LocalScale().z, k, 1e-3f);
}

TEST_F(UiPuzzleItemViewModelTest, ACollapseOfAGrowingSlotStartsFromFullSizeAndEndsAtMinusTheSpacing) {
    UiPuzzleItemViewModel& slot = SlotForAPiece();
    RunSeconds(0.1);
    // The height must still be under half here, or a collapse from the current height would look
    // the same as one from full size.
    ASSERT_LT(slot.Rect().Height(), slot.Size() * 0.5f);
    ASSERT_GT(slot.Spacing, 0.0f);

    slot.Collapse();
    EXPECT_FLOAT_EQ(slot.Rect().Height(), slot.Size());
    RunSeconds(UiPuzzleItemViewModel::CollapseDuration + 0.05);
    // A height of -Spacing and one gap of Spacing add up to zero, so the collapsed slot leaves no
    // hole.
    EXPECT_FLOAT_EQ(LayoutHeight(slot), -slot.Spacing);
    // This wait outlasts what was left of the growth, which would otherwise write a positive
    // height again.
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(LayoutHeight(slot), -slot.Spacing) << "the growth was stopped by the collapse";
}

TEST_F(UiPuzzleItemViewModelTest, TheSamePieceWrittenToACollapsingSlotGrowsItAgainUndisturbed) {
    UiPuzzleItemViewModel& slot = SlotForAPiece();
    RunSeconds(0.6);
    slot.Collapse();
    RunSeconds(0.1);
    // Scale 1 is set by hand so that the scale checked at the end must come from the new growth.
    piece->GetTransform().SetLocalScale(Vector3(1.0f));

    // Writing the piece the slot already holds still restarts it: the height drops to zero at
    // once, before a frame runs.
    slot.SetModel(piece);
    EXPECT_FLOAT_EQ(slot.Rect().Height(), 0.0f);
    RunSeconds(UiPuzzleItemViewModel::GrowDuration + 0.05);
    EXPECT_FLOAT_EQ(slot.Rect().Height(), slot.Size()) << "the old collapse no longer writes the height";
    EXPECT_NEAR(piece->GetTransform().LocalScale().y, slot.Size() / CellHeight(), 1e-3f);
    EXPECT_TRUE(piece->InBuffer);
}

TEST_F(UiPuzzleItemViewModelTest, KillTweenAlsoStopsACollapse) {
    UiPuzzleItemViewModel& slot = SlotForAPiece();
    RunSeconds(0.6);
    slot.Collapse();
    RunSeconds(0.1);
    slot.KillTween();
    const float stopped = slot.Rect().Height();
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(slot.Rect().Height(), stopped);
    // A positive height proves the collapse was caught midway, as a finished one would also stand
    // still, but at -Spacing.
    EXPECT_GT(stopped, 0.0f);
}

}  // namespace
}  // namespace tessera::puzzle::tests
