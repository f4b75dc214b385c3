/*
 * Packs small made-up tracks into a zip bundle and reads them back, partly through the command
 * line tool in its own process and partly by calling the writer directly. The reader that the
 * game's audio code provides opens what the tool wrote, so the two sides are checked against each
 * other. Order, names and bytes must survive the trip, and a failed pack must leave an earlier
 * bundle untouched. Each test works in its own scratch folder, where the inputs have to be written
 * before the packer runs.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>
#include <iterator>

#include "engine/audio/MusicBundleReader.h"
#include "engine/runtime/Errors.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/tools/content/ToolRun.h"
#include "tools/musicbundle/MusicBundleWriter.h"

namespace tessera::tools {
namespace {

namespace fs = std::filesystem;
using engine::MusicBundleReader;
using test::RunTool;
using tessera::tests::ScratchDirectory;

// Stands in for a track: the packer checks only the OGG signature and copies the bytes as they are.
std::vector<std::uint8_t> FakeOgg(std::size_t size, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes = {'O', 'g', 'g', 'S'};
    // The signature already fills four bytes, so a size of 5 adds just one. The i >> 7 term shifts
    // the pattern every 128 bytes; without it the sequence would repeat every 256 bytes, and a
    // block copied to the wrong place could go unnoticed.
    for (std::size_t i = 0; bytes.size() < size; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(seed + i * 31 + (i >> 7)));
    }
    return bytes;
}

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The index counts from zero and the printed number from one, with two digits. The folder is
// dropped, and an old track number such as 03_ gives way to the new one. 2024.ogg has no
// underscore after its digits and 7_.ogg has nothing after its underscore, so both keep their
// names whole.
TEST(MusicBundleTest, EntryNamesNumberTracksInPackingOrder) {
    EXPECT_EQ(MusicBundleWriter::EntryName(0, "music/calm.ogg"), "01_calm.ogg");
    EXPECT_EQ(MusicBundleWriter::EntryName(1, "03_soft_rain.ogg"), "02_soft_rain.ogg");
    EXPECT_EQ(MusicBundleWriter::EntryName(9, "2024.ogg"), "10_2024.ogg");
    EXPECT_EQ(MusicBundleWriter::EntryName(2, "7_.ogg"), "03_7_.ogg");
}

TEST(MusicBundleTest, PackedTracksComeBackInOrderAndByteIdentical) {
    ScratchDirectory scratch;
    // Packing order differs from name order on purpose: the order given is the playlist.
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> tracks = {
        {"zebra.ogg", FakeOgg(70000, 1)},
        {"03_alpha.ogg", FakeOgg(5, 2)},
        {"middle.ogg", FakeOgg(123457, 3)}};
    std::vector<fs::path> paths;
    for (const auto& [name, bytes] : tracks) {
        // The paths keep the order of the tracks array, because the arguments to the tool below
        // are taken from them by index.
        paths.push_back(scratch.Path() / name);
        WriteBytes(paths.back(), bytes);
    }
    const fs::path bundle = scratch.Path() / "music.zip";
    const test::ToolRun run = RunTool(TESSERA_MUSICBUNDLE, {"pack", bundle.string(), paths[0].string(),
                                                            paths[1].string(), paths[2].string()});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;

    const MusicBundleReader reader(ReadBytes(bundle));
    // 03_alpha.ogg was given second, so it becomes 02_alpha.ogg: the place on the command line
    // wins over the number in the name.
    const std::vector<std::string> expected = {"01_zebra.ogg", "02_alpha.ogg", "03_middle.ogg"};
    ASSERT_EQ(reader.Entries().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(reader.Entries()[i].Name, expected[i]);
        EXPECT_EQ(reader.Read(i), tracks[i].second) << expected[i];
    }
    // No partial file may stay beside the finished bundle after a successful run.
    EXPECT_FALSE(fs::exists(scratch.Path() / "music.zip.part"));

    const test::ToolRun list = RunTool(TESSERA_MUSICBUNDLE, {"list", bundle.string()});
    EXPECT_EQ(list.Out, "01_zebra.ogg 70000\n02_alpha.ogg 5\n03_middle.ogg 123457\n");
}

TEST(MusicBundleTest, TracksAreStoredUncompressedSoTheyStreamFromTheArchive) {
    ScratchDirectory scratch;
    WriteBytes(scratch.Path() / "a.ogg", FakeOgg(4096, 0));
    const fs::path bundle = scratch.Path() / "music.zip";
    MusicBundleWriter::Pack({scratch.Path() / "a.ogg"}, bundle);
    int error = 0;
    // The archive is opened with libzip itself, since the compression method is a property of the
    // zip entry and reading the bytes back would not reveal it.
    zip_t* archive = zip_open(bundle.c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(archive, nullptr);
    zip_stat_t stat;
    ASSERT_EQ(zip_stat_index(archive, 0, 0, &stat), 0);
    EXPECT_EQ(stat.comp_method, ZIP_CM_STORE);
    // Closes the archive without writing anything back, as the test only looked at it.
    zip_discard(archive);
}

TEST(MusicBundleTest, NonOggTrackFailsAndLeavesThePreviousBundle) {
    ScratchDirectory scratch;
    WriteBytes(scratch.Path() / "good.ogg", FakeOgg(100, 9));
    WriteBytes(scratch.Path() / "song.mp3", {'I', 'D', '3', 4, 0, 0});
    const fs::path bundle = scratch.Path() / "music.zip";
    MusicBundleWriter::Pack({scratch.Path() / "good.ogg"}, bundle);
    // The bytes of a good bundle are kept so that the failed run can be compared with them in
    // full, not just by the file's existence.
    const std::vector<std::uint8_t> before = ReadBytes(bundle);

    // The good track comes first and the bad one second, so the run has to fail even though its
    // first input is acceptable, and the old bundle must still be there byte for byte.
    const test::ToolRun run =
        RunTool(TESSERA_MUSICBUNDLE, {"pack", bundle.string(), (scratch.Path() / "good.ogg").string(),
                                      (scratch.Path() / "song.mp3").string()});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Err.find("song.mp3: not an OGG file"), std::string::npos) << run.Err;
    EXPECT_EQ(ReadBytes(bundle), before);

    const test::ToolRun missing =
        RunTool(TESSERA_MUSICBUNDLE, {"pack", bundle.string(), (scratch.Path() / "none.ogg").string()});
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_NE(missing.Err.find("none.ogg: can't open the track"), std::string::npos) << missing.Err;
}

TEST(MusicBundleTest, DamagedBundleBytesAreAnErrorNotAnEmptyPlaylist) {
    EXPECT_THROW(MusicBundleReader(std::vector<std::uint8_t>{'n', 'o', 't', ' ', 'z', 'i', 'p'}),
                 engine::Error);
    // Zero bytes must throw as well, or an empty file would look like a playlist with no tracks.
    EXPECT_THROW(MusicBundleReader(std::vector<std::uint8_t>{}), engine::Error);
}

}  // namespace
}  // namespace tessera::tools
