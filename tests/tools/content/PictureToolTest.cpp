// The picture tool as scripts/content runs it: a separate process over folders of small pictures
// made here, checked by decoding the results with TurboJPEG the way the game does.
#include <gtest/gtest.h>
#include <webp/encode.h>

#include <fstream>
#include <iterator>

#include "engine/render/detail/StbImage.h"
#include "tests/content/TestPictures.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/tools/content/ToolRun.h"
#include "tools/picturetool/JpegCodec.h"
#include "tools/picturetool/PictureConverter.h"

namespace tessera::tools {
namespace {

namespace fs = std::filesystem;
using test::RunTool;
using tessera::tests::ScratchDirectory;

// Red top half over blue bottom half, so row order and colour both show in the output.
Picture TwoBands(int width, int height) {
    // Alpha comes from the fill value 255 and is not written again in the loop, which sets only
    // the three colour bytes.
    Picture picture{width, height,
                    std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 255)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = picture.Rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            const bool top = y < height / 2;
            // 220 and 20 lie 40 away from the limits of 180 and 60 that the convert test uses,
            // which leaves room for JPEG loss and for the resampling.
            p[0] = top ? 220 : 20;
            p[1] = 30;
            p[2] = top ? 20 : 220;
        }
    }
    return picture;
}

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A failed ASSERT in a helper returns from the helper alone, so the calling test is marked as
// failed but carries on.
void WritePng(const fs::path& path, const Picture& picture) {
    ASSERT_TRUE(engine::detail::WritePng(path.string(), picture.Width, picture.Height, picture.Rgba.data()));
}

void WriteWebp(const fs::path& path, const Picture& picture) {
    std::uint8_t* output = nullptr;
    // The lossless encoder keeps the band colours exact, so any change in the final JPEG comes
    // from the conversion. The stride is in bytes, four for each pixel, and a returned size of 0
    // means that encoding failed.
    const std::size_t size = WebPEncodeLosslessRGBA(picture.Rgba.data(), picture.Width, picture.Height,
                                                    picture.Width * 4, &output);
    ASSERT_GT(size, 0u);
    WriteBytes(path, std::vector<std::uint8_t>(output, output + size));
    // The buffer belongs to libwebp's allocator and has to go back through WebPFree, which is done
    // after its bytes are copied and written.
    WebPFree(output);
}

// Rows are tightly packed at four bytes a pixel, with the bottom row first. Nothing checks the
// range, so callers must keep x below Width and the row below Height.
const std::uint8_t* PixelAt(const JpegCodec::Decoded& decoded, int x, int rowFromBottom) {
    return decoded.Rgbx.data() + (static_cast<std::size_t>(rowFromBottom) * decoded.Width + x) * 4;
}

struct FitCase {
    int Width, Height, Longest, ExpectedWidth, ExpectedHeight;
};

TEST(PictureConverterTest, FitLongestSideKeepsAspectAndNeverEnlarges) {
    // The shorter side is rounded: 2000 * 1600 / 3000 = 1066.67 gives 1067. A picture already
    // within the limit keeps its size, as 800 x 600 does. For 5000 x 2 the short side comes to
    // 0.64 and must end as 1, since a picture can't have a height of zero.
    const FitCase cases[] = {
        {3000, 2000, 1600, 1600, 1067}, {2000, 3000, 1600, 1067, 1600}, {5120, 2880, 1600, 1600, 900},
        {800, 600, 1600, 800, 600},     {1600, 1600, 1600, 1600, 1600}, {5000, 2, 1600, 1600, 1},
    };
    for (const FitCase& c : cases) {
        const auto [width, height] = PictureConverter::FitLongestSide(c.Width, c.Height, c.Longest);
        EXPECT_EQ(width, c.ExpectedWidth) << c.Width << "x" << c.Height;
        EXPECT_EQ(height, c.ExpectedHeight) << c.Width << "x" << c.Height;
    }
}

// One wide and one tall source check that the limit applies to whichever side is longer, and the
// two formats go through the same run.
TEST(PictureToolTest, ConvertShrinksPngAndWebpToLongestSideAndDecodesWithTurboJpeg) {
    ScratchDirectory scratch;
    fs::create_directories(scratch.Path() / "src");
    WritePng(scratch.Path() / "src" / "wide.png", TwoBands(640, 360));
    WriteWebp(scratch.Path() / "src" / "tall.webp", TwoBands(300, 450));

    const test::ToolRun run =
        RunTool(TESSERA_PICTURETOOL, {"convert", (scratch.Path() / "src").string(),
                                      (scratch.Path() / "out").string(), "--longest", "160"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(run.Out.find("converted 2 of 2 pictures"), std::string::npos) << run.Out;

    struct Expected {
        const char* Name;
        int Width, Height;
    };
    // 640 x 360 is divided by 4 to reach 160 x 90. For 300 x 450 the height becomes 160 and the
    // width 300 * 160 / 450 = 106.67, rounded to 107.
    for (const Expected& e : {Expected{"wide.jpg", 160, 90}, Expected{"tall.jpg", 107, 160}}) {
        const JpegCodec::Decoded decoded = JpegCodec::Decode(ReadBytes(scratch.Path() / "out" / e.Name));
        EXPECT_EQ(decoded.Width, e.Width) << e.Name;
        EXPECT_EQ(decoded.Height, e.Height) << e.Name;
        // Bottom-up rows: the first row decoded is the blue bottom band.
        const std::uint8_t* bottom = PixelAt(decoded, decoded.Width / 2, 2);
        // Both samples sit in the third row from their edge and in the middle column, well away
        // from the line where the two bands blend. If the rows were flipped, red and blue would
        // change places and all four checks would fail.
        const std::uint8_t* top = PixelAt(decoded, decoded.Width / 2, decoded.Height - 3);
        EXPECT_GT(bottom[2], 180) << e.Name;
        EXPECT_LT(bottom[0], 60) << e.Name;
        EXPECT_GT(top[0], 180) << e.Name;
        EXPECT_LT(top[2], 60) << e.Name;
    }
    // The output must have only its final name once the run has ended.
    EXPECT_FALSE(fs::exists(scratch.Path() / "out" / "wide.jpg.part"));
}

// The broken file's name falls between the two good ones, so a run in name order that stopped at
// the first failure would never write c_good.jpg.
TEST(PictureToolTest, CorruptInputIsReportedAndTheOthersStillConvert) {
    ScratchDirectory scratch;
    const fs::path src = scratch.Path() / "src";
    fs::create_directories(src);
    WritePng(src / "a_good.png", TwoBands(64, 48));
    // The first four bytes are a real JPEG start marker and the next segment's marker, followed by
    // plain text. The file looks like a JPEG by its signature, so only an attempt to read it can
    // reject it.
    WriteBytes(src / "b_broken.jpg",
               {0xFF, 0xD8, 0xFF, 0xE0, 'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'});
    WritePng(src / "c_good.png", TwoBands(48, 64));

    const test::ToolRun run =
        RunTool(TESSERA_PICTURETOOL, {"convert", src.string(), (scratch.Path() / "out").string()});
    // One failure is enough for exit code 1, even though the other two pictures were converted and
    // written.
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Err.find("b_broken.jpg: not a readable JPEG or PNG picture"), std::string::npos) << run.Err;
    EXPECT_NE(run.Out.find("converted 2 of 3 pictures"), std::string::npos) << run.Out;
    EXPECT_TRUE(fs::exists(scratch.Path() / "out" / "a_good.jpg"));
    EXPECT_TRUE(fs::exists(scratch.Path() / "out" / "c_good.jpg"));
    // A source that failed must not leave an output under its name.
    EXPECT_FALSE(fs::exists(scratch.Path() / "out" / "b_broken.jpg"));
}

TEST(PictureToolTest, BenchPrintsEachPictureAndTotals) {
    ScratchDirectory scratch;
    fs::create_directories(scratch.Path() / "Nature");
    // One picture lies in a subfolder and one at the top, so the run has to go down into folders,
    // and the report must name the first with its folder.
    WriteBytes(scratch.Path() / "Nature" / "nature_01.jpg", JpegCodec::Encode(TwoBands(200, 100), 85));
    WriteBytes(scratch.Path() / "nature_02.jpg", JpegCodec::Encode(TwoBands(100, 150), 85));

    const test::ToolRun run = RunTool(TESSERA_PICTURETOOL, {"bench", scratch.Path().string()});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(run.Out.find("Nature/nature_01.jpg"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("200x100"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("100x150"), std::string::npos) << run.Out;
    // 200 * 100 + 100 * 150 is 35000 pixels, or 0.035 megapixels, which prints as 0.0 with one
    // decimal.
    EXPECT_NE(run.Out.find("total: 2 pictures, 0.0 MP"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("MP/s decode"), std::string::npos) << run.Out;
}

TEST(PictureToolTest, BenchReportsDamagedPictureAndTimesTheRest) {
    ScratchDirectory scratch;
    std::vector<std::uint8_t> truncated = JpegCodec::Encode(TwoBands(200, 100), 85);
    // The whole file is written before the same buffer is cut, so good.jpg stays intact and
    // half.jpg is its first half.
    WriteBytes(scratch.Path() / "good.jpg", truncated);
    // Cutting in half keeps the header and part of the image data. The damage therefore shows only
    // while the pixels are decoded, unlike text.jpg, which fails at once.
    truncated.resize(truncated.size() / 2);
    WriteBytes(scratch.Path() / "half.jpg", truncated);
    WriteBytes(scratch.Path() / "text.jpg", {'h', 'e', 'l', 'l', 'o'});

    const test::ToolRun run = RunTool(TESSERA_PICTURETOOL, {"bench", scratch.Path().string()});
    EXPECT_EQ(run.ExitCode, 1);
    // The game's decoder speaks: TurboJPEG's own reasons.
    EXPECT_NE(run.Err.find("half.jpg: Premature end of JPEG file"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("text.jpg: Not a JPEG file"), std::string::npos) << run.Err;
    // The total counts only pictures that were decoded, and failures have a line of their own: one
    // good file here against two bad ones.
    EXPECT_NE(run.Out.find("total: 1 pictures"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("failed: 2 pictures"), std::string::npos) << run.Out;
}

TEST(PictureToolTest, BenchRefusesWhatTheGameRefusesNamingEachFileAndGoesOn) {
    ScratchDirectory scratch;
    // One valid small JPEG serves as the base for the oversized files, so the declared size is
    // what sets them apart from a_good.jpg.
    const std::vector<std::uint8_t> small = JpegCodec::Encode(TwoBands(64, 32), 85);
    WriteBytes(scratch.Path() / "a_good.jpg", small);
    // Tiny files whose headers declare 14 GB and 324 MB of pixels.
    WriteBytes(scratch.Path() / "b_huge.jpg", tests::WithDeclaredSize(small, 60000, 60000));
    WriteBytes(scratch.Path() / "c_large.jpg", tests::WithDeclaredSize(small, 9000, 9000));
    // The start marker alone: the file begins as a JPEG but ends before any header that could give
    // a size.
    WriteBytes(scratch.Path() / "d_start_only.jpg", {0xFF, 0xD8});

    const test::ToolRun run = RunTool(TESSERA_PICTURETOOL, {"bench", scratch.Path().string()});
    EXPECT_EQ(run.ExitCode, 1);
    // The limit of 16777216 is 4096 * 4096. 60000 * 60000 is 3.6 billion pixels and 9000 * 9000 is
    // 81 million, so both are over it, one vastly and one by about five times.
    EXPECT_NE(run.Err.find("b_huge.jpg: The picture declares 60000 x 60000 pixels, more than the limit of "
                           "16777216 pixels"),
              std::string::npos)
        << run.Err;
    EXPECT_NE(run.Err.find("c_large.jpg: The picture declares 9000 x 9000 pixels"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("d_start_only.jpg: The picture's header can't be read"), std::string::npos) << run.Err;
    // The good picture is still measured and listed, although three others in the folder were
    // refused.
    EXPECT_NE(run.Out.find("64x32"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("failed: 3 pictures"), std::string::npos) << run.Out;
}

TEST(PictureToolTest, ConvertRefusesASourceDeclaringTooManyPixelsBeforeReadingItAndGoesOn) {
    ScratchDirectory scratch;
    const fs::path src = scratch.Path() / "src";
    fs::create_directories(src);
    WritePng(src / "a_good.png", TwoBands(64, 48));
    // A small PNG whose header says 10000 x 10000: 400 MB of RGBA if it were believed.
    WritePng(src / "b_huge.png", TwoBands(8, 8));
    std::vector<std::uint8_t> png = ReadBytes(src / "b_huge.png");
    // A PNG starts with an 8-byte signature, then the chunk's 4-byte length and 4-byte type, which
    // puts the width at 16 and the height at 20. 10000 is 0x2710, so the bytes become 0, 0, 0x27,
    // 0x10. The chunk's CRC keeps its old value, so the expected message also depends on the size
    // being judged without a CRC complaint first.
    for (const int offset : {16, 20}) {  // IHDR width, then height, big-endian
        png[offset] = 0;
        png[offset + 1] = 0;
        png[offset + 2] = 10000 >> 8;
        png[offset + 3] = 10000 & 0xFF;
    }
    WriteBytes(src / "b_huge.png", png);

    const test::ToolRun run =
        RunTool(TESSERA_PICTURETOOL, {"convert", src.string(), (scratch.Path() / "out").string()});
    EXPECT_EQ(run.ExitCode, 1);
    // The message must give the declared size rather than a decoding error, which shows that the
    // header alone settled the matter.
    EXPECT_NE(run.Err.find("b_huge.png: the picture declares 10000 x 10000 pixels, more than the limit"),
              std::string::npos)
        << run.Err;
    EXPECT_NE(run.Out.find("converted 1 of 2 pictures"), std::string::npos) << run.Out;
    EXPECT_TRUE(fs::exists(scratch.Path() / "out" / "a_good.jpg"));
}

TEST(PictureToolTest, WrongCommandLinesExitWithUsage) {
    // The cases are no command, a missing output folder, a repeat count below 1, a quality above
    // 100 and an unknown command. The test makes no folders for these names, so the arguments have
    // to be judged before the folders are opened.
    const std::vector<std::vector<std::string>> cases = {{},
                                                         {"convert", "only-one"},
                                                         {"bench", "a", "--repeat", "0"},
                                                         {"convert", "a", "b", "--quality", "101"},
                                                         {"shrink", "a"}};
    for (const auto& arguments : cases) {
        const test::ToolRun run = RunTool(TESSERA_PICTURETOOL, arguments);
        // Exit code 2 stands for a wrong command line, apart from the 1 that the other tests
        // expect when the work itself fails.
        EXPECT_EQ(run.ExitCode, 2) << testing::PrintToString(arguments);
        EXPECT_NE(run.Err.find("usage:"), std::string::npos);
    }
}

TEST(PictureToolTest, MissingFolderIsAnErrorNotAnEmptySuccess) {
    ScratchDirectory scratch;
    const test::ToolRun bench =
        RunTool(TESSERA_PICTURETOOL, {"bench", (scratch.Path() / "nothing").string()});
    EXPECT_EQ(bench.ExitCode, 1);
    EXPECT_NE(bench.Err.find("not a folder"), std::string::npos) << bench.Err;
    // This folder exists but holds nothing, a different case from the missing one above, and it
    // gets its own message.
    const test::ToolRun empty = RunTool(TESSERA_PICTURETOOL, {"bench", scratch.Path().string()});
    EXPECT_EQ(empty.ExitCode, 1);
    EXPECT_NE(empty.Err.find("no JPEG pictures found"), std::string::npos) << empty.Err;
}

}  // namespace
}  // namespace tessera::tools
