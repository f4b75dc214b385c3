/*
 * Checks that shrinking a picture averages the covered source area in linear light rather than
 * picking single pixels or averaging the stored sRGB bytes. The patterns are built in memory and
 * resampled directly, and the expected bytes come from working out the mean by hand and turning it
 * back into sRGB. Sizes below one pixel must throw.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Errors.h"
#include "tools/picturetool/AreaResampler.h"

namespace tessera::tools {
namespace {

Picture Checkerboard(int width, int height) {
    Picture picture{width, height,
                    std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 255)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t value = (x + y) % 2 == 0 ? 0 : 255;
            // The widening to size_t comes first, so the offset isn't computed in int.
            std::uint8_t* p = picture.Rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            p[0] = p[1] = p[2] = value;
        }
    }
    return picture;
}

TEST(AreaResamplerTest, FinePatternBecomesItsLinearLightMean) {
    // Nearest sampling would give pure black or white; the sRGB mean 128 would look too dark.
    const Picture shrunk = AreaResampler::Resample(Checkerboard(64, 48), 8, 6);
    ASSERT_EQ(shrunk.Width, 8);
    ASSERT_EQ(shrunk.Height, 6);
    for (std::size_t i = 0; i < shrunk.Rgba.size(); i += 4) {
        // Each output pixel covers an 8 x 8 block with 32 black and 32 white pixels. Half the
        // linear light is about 0.735 in sRGB, and 0.735 * 255 is about 188.
        EXPECT_NEAR(shrunk.Rgba[i], 188, 1) << "pixel " << i / 4;
        EXPECT_EQ(shrunk.Rgba[i + 3], 255);
    }
}

TEST(AreaResamplerTest, FractionalScaleWeighsPartlyCoveredPixels) {
    // Three source columns 0, 255, 255 into two: the first output covers 1.5 of them.
    Picture row{3, 1, {0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255}};
    const Picture shrunk = AreaResampler::Resample(row, 2, 1);
    // The first output takes all of the black column and half of a white one, so its mean is 0.5 /
    // 1.5 = 1/3 in linear light, or 156 in sRGB. The second covers only white.
    EXPECT_NEAR(shrunk.Rgba[0], 156, 1);  // linear 1/3 white
    EXPECT_EQ(shrunk.Rgba[4], 255);
}

TEST(AreaResamplerTest, SizeBelowOnePixelIsRefused) {
    EXPECT_THROW(AreaResampler::Resample(Checkerboard(4, 4), 0, 2), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(AreaResampler::Resample(Checkerboard(4, 4), 2, -1), engine::ArgumentOutOfRangeError);
}

}  // namespace
}  // namespace tessera::tools
