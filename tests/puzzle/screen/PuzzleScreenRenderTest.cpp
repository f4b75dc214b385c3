// The puzzle screen over the board drawn on headless GL, as a player sees it: the side panel's
// strip on the right with real piece meshes in its slots, pieces pulled out onto the board, and
// after the last piece the completion overlay with the panel gone. Writes
// puzzle-screen-mid-play.png and puzzle-complete-overlay.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "core/localization/LocalizeFormatText.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Window.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "puzzle/board/PuzzleBestTimes.h"
#include "puzzle/screen/PuzzleComplateScreen.h"
#include "tests/puzzle/screen/PuzzleScreenFixture.h"
#include "tests/support/FramePixels.h"

namespace tessera::puzzle::tests {
namespace {

using core::PuzzleItemStateCondition;
using engine::Vector2;
using engine::Vector3;
using Rgba = ::tessera::tests::FramePixels::Rgba;

// Draws the board and the puzzle screen into a window without a display, then checks both the
// pixels read back and the state of the scene objects. The window and device are built first, the
// inherited fixture then builds the scene, and the test class joins the two with a render system.
// The tests set options or a saved board before the puzzle is shown, let the animations run out,
// move pieces with scripted fingers and read the frame last. Images are saved as they go, for a
// person to look at.
engine::WindowOptions Headless() {
    engine::WindowOptions options;
    options.Width = 1280;
    options.Height = 720;
    options.Headless = true;
    options.VSync = false;
    return options;
}

// The GL context comes before the screen's templates: the interface's shader is built when the
// first image is made.
struct HeadlessGl {
    // Members are built in the order of declaration, so the window must stay above the device that
    // is made from it.
    engine::Window window{Headless()};
    engine::GlRenderDevice device{window};
};

// The order of the bases matters: HeadlessGl comes first, so its context exists when the fixture's
// constructor runs, and it is destroyed after the fixture.
class PuzzleScreenRenderTest : public HeadlessGl, public PuzzleScreenFixture {
protected:
    PuzzleScreenRenderTest() {
        // Clearing depth alone keeps the colours the board's camera has drawn, so the interface
        // lies over the board instead of replacing it.
        uiCamera->Camera().ClearFlags = engine::CameraClearFlags::DepthOnly;
        uiRegistration = stack->Registrate(uiCamera->Camera(), 100);
        // The canvas was made before the render system it would have joined by itself.
        renderSystem.AddSource(ui.MainCanvas());
    }

    // Pulls the piece of a slot out of the panel and drops it at a screen point.
    void PullOut(UiPuzzleItemViewModel& slot, Vector2 drop) {
        // The finger takes the route a player's would: down on the slot, 20 pixels up to start the
        // drag, across to the board and then to the drop point. A frame runs after each step, so
        // the event system sees each position on its own. The slot's point is read once, before
        // the panel starts to change.
        Vector2 at = ScreenOfSlot(slot);
        fingers.Down(0, at);
        fingers.RunFrame();
        fingers.Move(0, at + Vector2(0.0f, 20.0f));
        fingers.RunFrame();
        fingers.Move(0, BoardPoint());
        fingers.RunFrame();
        fingers.Move(0, drop);
        fingers.RunFrame();
        fingers.Up(0, drop);
        fingers.RunFrame();
    }
    Vector2 ScreenOfCell(const PuzzleItemViewModel& piece) const {
        // The cell is given in the piece container's space, so it goes to world space first and
        // from there through the board camera to the screen.
        const Vector3 cell = board->PieceContainer().TransformPoint(CellOf(piece));
        return Vector2(board->CameraController().Camera().WorldToScreenPoint(cell));
    }
    static int Difference(const Rgba& a, const Rgba& b) {
        // Adds up the differences of the three colour channels and leaves alpha out. Two colours 4
        // apart in each channel give 12, which a check for more than 12 still rejects.
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
    }

    // The size is asked of the window through a callback. As a member of the derived class, the
    // render system is destroyed before the loop and the device it refers to, which belong to the
    // bases.
    engine::RenderSystem renderSystem{loop, device, [this](int& w, int& h) {
                                          w = window.Width();
                                          h = window.Height();
                                      }};
    std::unique_ptr<content::Disposer> uiRegistration;
};

TEST_F(PuzzleScreenRenderTest, MidPlayThePanelIsAStripOfRealPiecesBesideTheBoard) {
    ShowPuzzle(PublishedLevel(4, 3));
    RunSeconds(board->ScatterDuration() + UiPuzzleItemViewModel::GrowDuration + 0.1);
    // Bound before the pull: afterwards the first place in the panel belongs to another piece.
    PuzzleItemViewModel& placed = *ShownSlot(0).Model();
    PullOut(ShownSlot(0), ScreenOfCell(placed));
    RunSeconds(0.1);
    // The first place is looked up again, so this is the next piece. It is dropped at (512 - 250,
    // 360 + 150), which is (262, 510).
    PullOut(ShownSlot(0), BoardPoint() + Vector2(-250.0f, 150.0f));
    RunSeconds(UiPuzzleItemViewModel::GrowDuration + 0.1);
    const auto pixels = ::tessera::tests::FramePixels::Read(device);
    // Saved before the checks, so the image is there even when one of them fails.
    pixels.Save("puzzle-screen-mid-play.png");

    ASSERT_TRUE(placed.OnPlace);
    // The strip between the slots' pieces and the board is the panel's own deep colour; a slot
    // shows its piece's picture, not the strip.
    const Rgba strip = pixels.At({PanelLeft() + 6.0f, 360.0f});
    // The table is sampled 30 pixels outside the panel and near the screen's edge, as the colour
    // the other samples are compared with.
    const Rgba table = pixels.At({PanelLeft() - 30.0f, 8.0f});
    EXPECT_GT(Difference(strip, table), 12) << "the panel stands apart from the table";
    const Rgba slotCentre = pixels.At(ScreenOfSlot(ShownSlot(0)));
    EXPECT_GT(Difference(slotCentre, strip), 40) << "a piece fills the first slot";
    EXPECT_GT(Difference(pixels.At(ScreenOf(placed)), table), 40) << "the placed piece shows its picture";
}

TEST_F(PuzzleScreenRenderTest, TheCompletionOverlayShowsOverTheWholePictureWithThePanelGone) {
    levels::LevelModel& shown = PublishedLevel(2, 2);
    // The record has to be saved before the puzzle is shown, because showing it is what restores
    // the placed pieces.
    SaveAllPlacedButTheLast(shown);
    ShowPuzzle(shown);
    RunSeconds(UiPuzzleItemViewModel::GrowDuration + 0.1);
    PuzzleItemViewModel& last = *ShownSlot(0).Model();
    PullOut(ShownSlot(0), ScreenOfCell(last));
    RunSeconds(1.5);
    const auto pixels = ::tessera::tests::FramePixels::Read(device);
    pixels.Save("puzzle-complete-overlay.png");

    auto& overlay = board->ScreenManager()->GetScreen<PuzzleComplateScreen>();
    ASSERT_TRUE(overlay.Object().ActiveInHierarchy());
    EXPECT_FALSE(screen->Panel().Object().ActiveSelf());
    // The card's dark backing stands in the panel's column, above the next-level place and clear
    // of the picture, which the finishing move framed left of it.
    const float scale = 720.0f / 1080.0f;
    // The scale is 720 / 1080, or two thirds, so this point is x = 1280 - 478 * 2/3, about 961,
    // and y = 360 + 90 * 2/3 = 420.
    const Rgba card = pixels.At({1280.0f - (48.0f + 430.0f) * scale, 360.0f + (200.0f - 110.0f) * scale});
    // The bound is on the sum of the channels: below 210 means an average below 70. The picture's
    // sample further down must lie above the same bound.
    EXPECT_LT(card[0] + card[1] + card[2], 3 * 70) << card[0] << "," << card[1] << "," << card[2];
    const Rgba pictureEdge = pixels.At({PanelLeft() - 200.0f, 360.0f});
    EXPECT_GT(pictureEdge[0] + pictureEdge[1] + pictureEdge[2], 3 * 70) << "the picture is not covered";
}

TEST_F(PuzzleScreenRenderTest, ATimedCompletionShowsItsTimeAndTheBestTimeBeforeIt) {
    auto& store = *puzzle.Container().Resolve<core::PuzzleGameSaveService>();
    store.GameOptions().Data().Timer = true;
    levels::LevelModel& shown = PublishedLevel(2, 2);
    // The earlier best is stored under Easy, the difficulty the saved board is made with, and
    // under this level's id.
    PuzzleBestTimes(store.BestTimes()).Offer({Difficult::Easy, shown.Def().Id}, 1.0f);
    SaveAllPlacedButTheLast(shown);
    ShowPuzzle(shown);
    // Two seconds and more pass before the drop, so the new time is slower than the stored best of
    // one second.
    RunSeconds(UiPuzzleItemViewModel::GrowDuration + 2.0);
    PullOut(ShownSlot(0), ScreenOfCell(*ShownSlot(0).Model()));
    RunSeconds(1.5);
    ::tessera::tests::FramePixels::Read(device).Save("puzzle-complete-timed.png");

    auto& overlay = board->ScreenManager()->GetScreen<PuzzleComplateScreen>();
    engine::Transform& card = *overlay.Object().GetTransform().Find("TimeCard");
    ASSERT_TRUE(card.Object().ActiveInHierarchy());
    // The fixture has no language table: the texts keep their keys, the arguments are the time.
    auto argumentOf = [&card](const char* path) {
        const auto* text = card.Find(path)->Object().GetComponent<core::LocalizeFormatText>();
        // A missing component or an empty argument list gives a readable mismatch in the checks
        // below instead of an invalid access.
        return text != nullptr && !text->Arguments().empty() ? text->Arguments()[0] : std::string("(none)");
    };
    const std::string time = argumentOf("Time");
    // Two values are accepted because the growth time and the frames of the pull add to the two
    // seconds.
    EXPECT_TRUE(time == "0:02" || time == "0:03") << time;
    EXPECT_EQ(argumentOf("Best"), "0:01");
    EXPECT_FALSE(card.Find("NewBest")->Object().ActiveSelf()) << "slower than the best";
}

TEST_F(PuzzleScreenRenderTest, ThePreviewShowsTheWholePictureInACornerAndEnlargesOnATap) {
    auto& store = *puzzle.Container().Resolve<core::PuzzleGameSaveService>();
    levels::LevelModel& shown = PublishedLevel(4, 3);
    ShowPuzzle(shown);
    RunSeconds(board->ScatterDuration() + 0.2);
    engine::Transform& preview = *screen->Object().GetTransform().Find("Preview");
    EXPECT_FALSE(preview.Find("Controls")->Object().ActiveSelf()) << "off until the player turns it on";

    // The option is written straight into the stored data and the screen is not told; it has to
    // notice during the frames that follow.
    store.GameOptions().Data().Preview = true;
    RunSeconds(0.1);
    ASSERT_TRUE(preview.Find("Controls")->Object().ActiveInHierarchy());
    engine::SceneObject& referencePicture = preview.Find("Reference/Picture")->Object();
    EXPECT_FALSE(referencePicture.ActiveSelf());
    auto tap = [&](engine::Transform& target) {
        const engine::RectTransform* rect = engine::RectTransform::Of(target.Object());
        if (rect == nullptr) {
            ADD_FAILURE() << "no rectangle to tap";
            return;
        }
        const auto corners = rect->GetWorldCorners();
        // Corners 0 and 2 lie diagonally opposite, so half their sum is the middle of the
        // rectangle.
        const Vector2 at = engine::RectTransformUtility::WorldToScreenPoint(&uiCamera->Camera(),
                                                                            (corners[0] + corners[2]) * 0.5f);
        fingers.Down(0, at);
        fingers.RunFrame();
        fingers.Up(0, at);
        fingers.RunFrame();
    };
    tap(*preview.Find("Controls/Reference"));
    RunSeconds(0.1);
    ASSERT_TRUE(referencePicture.ActiveInHierarchy());
    auto* image = referencePicture.GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetSprite(), board->PuzzleSprite());
    engine::RectTransform* pictureRect = engine::RectTransform::Of(referencePicture);
    ASSERT_NE(pictureRect, nullptr);
    // Copied before the enlarging tap, as the measure for both the larger size and the return to
    // the small one.
    const float smallHeight = pictureRect->SizeDelta().y;
    ::tessera::tests::FramePixels::Read(device).Save("puzzle-preview-small.png");

    tap(referencePicture.GetTransform());
    RunSeconds(0.1);
    EXPECT_GT(pictureRect->SizeDelta().y, 2.0f * smallHeight) << "a tap enlarges it";
    ::tessera::tests::FramePixels::Read(device).Save("puzzle-preview-large.png");
    tap(referencePicture.GetTransform());
    RunSeconds(0.1);
    EXPECT_FLOAT_EQ(pictureRect->SizeDelta().y, smallHeight) << "another shrinks it";

    EXPECT_TRUE(board->BoardPictureShown());
    tap(*preview.Find("Controls/BoardPicture"));
    RunSeconds(0.1);
    EXPECT_FALSE(board->BoardPictureShown());
    EXPECT_FALSE(store.GameOptions().Data().BoardPicture) << "the choice is stored";
    ::tessera::tests::FramePixels::Read(device).Save("puzzle-preview-no-board-picture.png");

    board->CleanUp();
    RunSeconds(0.1);
    EXPECT_EQ(image->GetSprite(), nullptr) << "the reference lets go of the picture with the board";
    ShowPuzzle(shown);
    EXPECT_FALSE(board->BoardPictureShown()) << "the next puzzle keeps the choice";
    // The stored BoardPicture choice is still false here. Turning the preview off must override
    // it, which the last check looks at after the puzzle is shown again.
    store.GameOptions().Data().Preview = false;
    board->CleanUp();
    ShowPuzzle(shown);
    EXPECT_TRUE(board->BoardPictureShown()) << "without the preview the board always shows its picture";
}

}  // namespace
}  // namespace tessera::puzzle::tests
