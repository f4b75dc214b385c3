// The shared test helpers keep their promises: the pixel reader's origin, the frame runner's
// limits, the scratch folders' lifetime.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/runtime/Time.h"
#include "tests/support/FramePixels.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/TestLoop.h"
#include "tests/support/TestOutput.h"

using namespace tessera;
using tessera::tests::FramePixels;

namespace {
// 2 x 2, stored top row first: red, green on top; blue, white below.
FramePixels Quadrants() {
    return FramePixels(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
}
}  // namespace

// The four pixels are stored as red, green, blue, white with the top row first, so the lookup has
// to turn the rows over. Point (0, 0) is the third stored pixel, blue, and (0, 1) is the first,
// red.
TEST(FramePixelsTest, PointsCountFromTheBottomLeftLikeTheCameras) {
    const FramePixels pixels = Quadrants();
    EXPECT_EQ(pixels.ColorAt(0, 0), (FramePixels::Rgb{0, 0, 255}));
    EXPECT_EQ(pixels.ColorAt(1, 0), (FramePixels::Rgb{255, 255, 255}));
    EXPECT_EQ(pixels.ColorAt(0, 1), (FramePixels::Rgb{255, 0, 0}));
    // The fractions are dropped, so (1.9, 1.2) means column 1 of row 1 counted from the bottom,
    // which is the green pixel.
    EXPECT_EQ(pixels.At(engine::Vector2(1.9f, 1.2f)), (FramePixels::Rgba{0, 255, 0, 255}));
}

TEST(FramePixelsTest, ScreenPointsClampToTheFrameButWholePixelsOutsideAreAnError) {
    const FramePixels pixels = Quadrants();
    // 2.0 is one past the last column and row, since a 2 x 2 frame has indices 0 and 1. The
    // Vector2 form pulls it back to 1, while the integer form below throws for the same column.
    EXPECT_EQ(pixels.At(engine::Vector2(2.0f, 2.0f)), pixels.At(1, 1));
    EXPECT_EQ(pixels.At(engine::Vector2(-0.5f, -3.0f)), pixels.At(0, 0));
    EXPECT_THROW(pixels.At(2, 0), std::out_of_range);
    EXPECT_THROW(pixels.At(0, -1), std::out_of_range);
    // A 2 x 2 RGBA picture needs 2 * 2 * 4 = 16 bytes, so 15 is the nearest size that is too
    // small.
    EXPECT_THROW(FramePixels(2, 2, std::vector<std::uint8_t>(15)), std::invalid_argument);
}

TEST(FramePixelsTest, SavesIntoTheBuildsTestOutputFolder) {
    const auto path = Quadrants().Save("test-support-quadrants.png");
    EXPECT_EQ(path.parent_path(), tests::TestOutputFile("x").parent_path());
    EXPECT_NE(path.string().find("test-output"), std::string::npos) << path;
    EXPECT_GT(std::filesystem::file_size(path), 8u);
}

TEST(RunUntilTest, RunsNoFrameWhenAlreadyDoneAndStopsAtTheFrameLimit) {
    engine::MainLoop loop(tests::FixedSteps());
    EXPECT_EQ(tests::RunUntil(loop, [] { return true; }), 0);
    EXPECT_EQ(tests::RunUntil(loop, [] { return false; }, {.MaxFrames = 7}), 7);
    const auto before = engine::Time::FrameCount();
    int looks = 0;
    // The condition is looked at before each frame. Looks 1, 2 and 3 are false and each lets a
    // frame run, then look 4 is true, which makes three frames.
    EXPECT_EQ(tests::RunUntil(loop, [&] { return ++looks > 3; }), 3);
    EXPECT_EQ(engine::Time::FrameCount() - before, 3);
}

TEST(RunUntilTest, GameSecondsAreWholeFixedSteps) {
    engine::MainLoop loop(tests::FixedSteps(0.1f));
    loop.RunFrame();
    const double start = engine::Time::GameTime();
    // 3.0 seconds at 0.1 a step makes 30 frames. The time itself is compared with a tolerance
    // because 0.1f has no exact binary value and the error adds up over the steps.
    EXPECT_EQ(tests::RunGameSeconds(loop, 3.0), 30);
    EXPECT_NEAR(engine::Time::GameTime() - start, 3.0, 1e-4);
}

TEST(ScratchDirectoryTest, EachIsFreshAndGoesWithEverythingInIt) {
    std::filesystem::path kept;
    {
        // Both ask for the same name while both are alive, so the helper has to make the paths
        // differ by itself.
        tests::ScratchDirectory first("support");
        tests::ScratchDirectory second("support");
        EXPECT_NE(first.Path(), second.Path());
        EXPECT_TRUE(std::filesystem::is_empty(first.Path()));
        std::filesystem::create_directories(first.Path() / "a" / "b");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the folder is removed.
        std::ofstream(first.File("a/b/c.txt")) << "x";
        // The path is copied out because the folder's owner is gone after the closing brace, and
        // only then can its removal be checked.
        kept = first.Path();
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
}
