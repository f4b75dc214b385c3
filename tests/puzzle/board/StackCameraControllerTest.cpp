// Camera stacking by order: the lowest order is the base and clears, the others draw over it in
// ascending order and clear depth only; a released camera leaves the stack and is not drawn.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "puzzle/board/StackCameraController.h"

namespace tessera::puzzle::tests {
namespace {

using engine::CameraClearFlags;

TEST(StackCameraControllerTest, LowestOrderIsTheBaseAndTheRestOverlayInOrder) {
    StackCameraController stack;
    engine::Camera ui;
    engine::Camera board;
    auto uiHandle = stack.Registrate(ui, 100);
    EXPECT_EQ(ui.ClearFlags, CameraClearFlags::SolidColor) << "alone, the UI camera is the base";
    EXPECT_EQ(ui.Depth, 100.0f);

    auto boardHandle = stack.Registrate(board, 0);
    ASSERT_EQ(stack.CameraInfos().size(), 2u);
    EXPECT_EQ(&stack.CameraInfos()[0].Camera(), &board);
    EXPECT_EQ(board.ClearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(board.Depth, 0.0f);
    EXPECT_TRUE(board.Enabled);
    EXPECT_EQ(ui.ClearFlags, CameraClearFlags::DepthOnly);
    EXPECT_LT(board.Depth, ui.Depth) << "the engine draws the lower depth first";

    boardHandle->Dispose();
    ASSERT_EQ(stack.CameraInfos().size(), 1u);
    EXPECT_FALSE(board.Enabled) << "a released camera is not drawn";
    EXPECT_EQ(ui.ClearFlags, CameraClearFlags::SolidColor);

    boardHandle->Dispose();  // a second release of the same handle does nothing
    EXPECT_EQ(stack.CameraInfos().size(), 1u);

    // The board comes back for the next puzzle.
    boardHandle = stack.Registrate(board, 0);
    EXPECT_TRUE(board.Enabled);
    EXPECT_EQ(ui.ClearFlags, CameraClearFlags::DepthOnly);
}

}  // namespace
}  // namespace tessera::puzzle::tests
