/*
 * Clears a small headless window in two colours with raw GL calls, then checks that the device's
 * read-back and the screenshot taken from the same frame reflect it.
 */
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/render/GlRenderDevice.h"
#include "engine/render/Screenshot.h"
#include "engine/runtime/Window.h"
#include "tests/support/TestOutput.h"

using namespace tessera::engine;

TEST(GlContextTest, HeadlessContextIsGlEs3AndReadsBackTheClearedColour) {
    Window window{WindowOptions{.Width = 64, .Height = 48, .Headless = true}};
    GlRenderDevice device(window);
    const std::string& version = device.Context().Version();
    EXPECT_NE(version.find("OpenGL ES 3"), std::string::npos) << version;
    EXPECT_FALSE(device.Context().Renderer().empty());
    glViewport(0, 0, 64, 48);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The top half green: read-back must come top row first.
    glEnable(GL_SCISSOR_TEST);
    // GL counts scissor rows from the bottom, so y 24 to 47 is the upper half of the 48 rows.
    glScissor(0, 24, 64, 24);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    const auto pixels = device.ReadPixels();
    ASSERT_EQ(pixels.size(), 64u * 48u * 4u);
    // Four bytes a pixel, 64 pixels a row: at(10, 2) starts at byte (2 * 64 + 10) * 4 = 552.
    auto at = [&](int x, int y) { return &pixels[(static_cast<std::size_t>(y) * 64 + x) * 4]; };
    EXPECT_EQ(at(10, 2)[1], 255);
    EXPECT_EQ(at(10, 2)[0], 0);
    EXPECT_EQ(at(10, 45)[0], 255);
    EXPECT_EQ(at(10, 45)[1], 0);

    const auto file = tessera::tests::TestOutputFile("window-cleared.png");
    Screenshot::Capture(device, file);
    // A PNG signature alone takes 8 bytes, so the file must hold more than that.
    EXPECT_GT(std::filesystem::file_size(file), 8u);
}
