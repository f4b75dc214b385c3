// The TurboJPEG step: pixels in the texture's order, the library's own error text for a broken
// file, and a refusal before any allocation for a header that declares too many pixels.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <utility>

#include "content/DecodeImage.h"
#include "content/LevelImageService.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Settings.h"
#include "tests/content/TestPictures.h"

using namespace tessera::content;
using namespace tessera::tests;

namespace {
// Allocations of a megabyte or more, counted while armed: the decoder's pixel buffer is one.
std::atomic<bool> g_countLarge{false};
// Atomic because the replaced operator new below serves the whole test program, so threads other
// than the test's own may pass through it while counting is on.
std::atomic<int> g_largeAllocations{0};
constexpr std::size_t kLarge = 1 << 20;
}  // namespace

// GCC sees malloc under new and free under delete and warns of a mismatch that is not one here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    // The request is counted before malloc is tried, so a huge buffer that then fails with
    // bad_alloc still shows up in the count.
    if (size >= kLarge && g_countLarge.load()) {
        ++g_largeAllocations;
    }
    // malloc(0) may return null, which would look like running out of memory. Asking for one byte
    // keeps the rule that new returns a usable pointer for size zero.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
// The sized form has to be replaced as well: the compiler may call either one, and both must hand
// memory from malloc back to free.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

// Turns the outcome into text: the message of a PictureDecodeError, or an empty string when
// decoding succeeds. An exception of another type passes through and fails the calling test. The
// default limit is 8192 * 8192 = 67108864 pixels.
std::string DecodeErrorOf(const std::vector<std::uint8_t>& jpeg,
                          std::int64_t maxPixels = std::int64_t{8192} * 8192) {
    try {
        LevelImageService::DecodeImage(jpeg, maxPixels);
    } catch (const PictureDecodeError& error) {
        return error.what();
    }
    return "";
}

}  // namespace

TEST(DecodeImageTest, PixelsAreRgbxBottomRowFirstWithoutPadding) {
    const int width = 37;  // odd, so any row padding would show
    const int height = 20;
    DecodeImage decoded = LevelImageService::DecodeImage(MakeJpeg(width, height, 100));
    ASSERT_EQ(decoded.Size, (tessera::engine::Vector2Int{width, height}));
    ASSERT_EQ(decoded.Data.size(), static_cast<std::size_t>(width) * height * 4);
    EXPECT_TRUE(decoded.HasDecoder());
    // Four bytes per pixel and no gap between rows: pixel (5, 5) starts at byte (5 * 37 + 5) * 4 =
    // 760. The lambda reads decoded.Data directly, so it is used only before Dispose.
    auto pixel = [&](int x, int rowFromBottom) { return &decoded.Data[(rowFromBottom * width + x) * 4]; };
    // The first stored row is the picture's bottom row: full green there, none at the top.
    EXPECT_NEAR(pixel(0, 0)[1], 255, 6);
    // JPEG is lossy, so the colour checks allow a difference of up to 6. The fourth byte is not
    // part of the picture and is compared exactly.
    EXPECT_NEAR(pixel(0, height - 1)[1], 0, 6);
    EXPECT_NEAR(pixel(width - 1, 0)[0], 255, 6);
    EXPECT_NEAR(pixel(0, 0)[0], 0, 6);
    EXPECT_NEAR(pixel(5, 5)[2], 128, 6);
    EXPECT_EQ(pixel(5, 5)[3], 255);  // X is filled, and becomes opaque alpha
    decoded.Dispose();
    EXPECT_FALSE(decoded.HasDecoder());
}

TEST(DecodeImageTest, BrokenFilesFailWithTheLibrarysText) {
    const auto jpeg = MakeJpeg(64, 48);
    struct Case {
        const char* Name;
        std::vector<std::uint8_t> Bytes;
        const char* Text;
    };
    // Each case pairs damaged bytes with a fragment its error has to contain. The name only labels
    // a failure.
    const Case cases[] = {
        {"cut in half", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2),
         "Premature end of JPEG file"},
        {"cut inside the header", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 20), ""},
        {"not a JPEG", std::vector<std::uint8_t>(300, 0x42), "Not a JPEG file"},
        {"empty", {}, ""},
    };
    for (const Case& c : cases) {
        const std::string text = DecodeErrorOf(c.Bytes);
        EXPECT_FALSE(text.empty()) << c.Name;
        EXPECT_NE(text.find(c.Text), std::string::npos) << c.Name << ": " << text;
    }
}

TEST(DecodeImageTest, OversizedHeaderIsRefusedBeforeThePixelsAreAllocated) {
    // 60000 x 60000 would be 14 GB of pixels; the file itself is tiny.
    const auto huge = WithDeclaredSize(MakeJpeg(16, 16), 60000, 60000);
    g_largeAllocations = 0;
    // Counting is armed only around the decode, after the test file has been built, so the result
    // covers nothing but the decode call and its error text.
    g_countLarge = true;
    const std::string text = DecodeErrorOf(huge);
    g_countLarge = false;
    EXPECT_EQ(g_largeAllocations.load(), 0);
    EXPECT_NE(text.find("60000 x 60000"), std::string::npos) << text;
    EXPECT_NE(text.find("limit of 67108864 pixels"), std::string::npos) << text;
}

TEST(DecodeImageTest, FileEndingAfterItsStartMarkerSaysTheHeaderCantBeRead) {
    const struct {
        const char* Name;
        std::vector<std::uint8_t> Bytes;
    } cases[] = {{"start marker only", {0xFF, 0xD8}}, {"start marker and a stray byte", {0xFF, 0xD8, 0xFF}}};
    for (const auto& c : cases) {
        const std::string text = DecodeErrorOf(c.Bytes);
        EXPECT_NE(text.find("header can't be read: not a complete JPEG file"), std::string::npos)
            << c.Name << ": " << text;
        // A header that can't be read gives no size to judge, so the error must not blame the
        // pixel limit.
        EXPECT_EQ(text.find("limit"), std::string::npos) << c.Name << ": " << text;
    }
}

TEST(DecodeImageTest, DefaultLimitIs4096By4096) {
    const LevelImageServiceOptions defaults;
    const auto jpeg = MakeJpeg(16, 16);
    // Within the limit the header passes and the cut-short data fails to decode instead.
    const std::string atLimit = DecodeErrorOf(WithDeclaredSize(jpeg, 4096, 4096), defaults.MaxPicturePixels);
    // The two checks belong together: the error must not be about the limit, yet there must be
    // one, because the file holds data for 16 x 16 pixels and not 4096 x 4096.
    EXPECT_EQ(atLimit.find("more than the limit"), std::string::npos) << atLimit;
    EXPECT_FALSE(atLimit.empty());
    // 4097 x 4096 is 16781312 pixels, a single column above the limit of 16777216, so the boundary
    // is tested as well as sizes far beyond it.
    for (const auto& [width, height] : {std::pair{4097, 4096}, std::pair{8192, 8192}, std::pair{9000, 9000}}) {
        const std::string text = DecodeErrorOf(WithDeclaredSize(jpeg, width, height), defaults.MaxPicturePixels);
        EXPECT_NE(text.find("more than the limit of 16777216 pixels"), std::string::npos)
            << width << "x" << height << ": " << text;
    }
}

TEST(DecodeImageTest, TheLimitIsInclusiveAndConfigurable) {
    const auto jpeg = MakeJpeg(64, 32);
    // 64 * 32 = 2048 pixels pass a limit of exactly 2048, and the same file is refused at 2047.
    EXPECT_EQ(LevelImageService::DecodeImage(jpeg, 64 * 32).Size.x, 64);
    EXPECT_NE(DecodeErrorOf(jpeg, 64 * 32 - 1).find("more than the limit of 2047 pixels"), std::string::npos);
}

TEST(DecodeImageTest, LimitComesFromTheSettings) {
    tessera::engine::Settings::Set("PictureMaxPixels", "1000");
    EXPECT_EQ(LevelImageServiceOptions::FromSettings().MaxPicturePixels, 1000);
    // The capture starts after the valid value was read, so the one error counted below belongs to
    // "lots" alone.
    tessera::engine::LogCapture capture;
    tessera::engine::Settings::Set("PictureMaxPixels", "lots");
    EXPECT_EQ(LevelImageServiceOptions::FromSettings().MaxPicturePixels, std::int64_t{4096} * 4096);
    EXPECT_EQ(capture.ErrorCount(), 1);
    // Settings are static and outlive the test, so the unusable value must not be left behind for
    // the tests that follow.
    tessera::engine::Settings::Set("PictureMaxPixels", "");
}

TEST(DecodeImageTest, UploadBudgetComesFromTheSettings) {
    tessera::engine::Settings::Set("PictureUploadBytesPerFrame", "4096");
    EXPECT_EQ(LevelImageServiceOptions::FromSettings().UploadBytesPerFrame, 4096u);
    tessera::engine::LogCapture capture;
    // Zero, a negative number and a number with a unit are each refused, fall back to the default
    // budget and log one error, which makes the three counted below.
    for (const char* wrong : {"0", "-5", "1MB"}) {
        tessera::engine::Settings::Set("PictureUploadBytesPerFrame", wrong);
        EXPECT_EQ(LevelImageServiceOptions::FromSettings().UploadBytesPerFrame,
                  LevelImageServiceOptions{}.UploadBytesPerFrame);
    }
    EXPECT_EQ(capture.ErrorCount(), 3);
    EXPECT_TRUE(capture.Contains("PictureUploadBytesPerFrame is not a positive whole number (\"1MB\")"));
    tessera::engine::Settings::Set("PictureUploadBytesPerFrame", "");
}
