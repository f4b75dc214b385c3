// The opened music bundle: clips in the archive's order, damage found when it is opened, and clips
// that don't decode left out without costing the others.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <iterator>
#include <optional>
#include <ostream>
#include <thread>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/MusicBundle.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/MainLoop.h"
#include "tests/engine/audio/BundleBytes.h"
#include "tests/support/TestLoop.h"

using namespace tessera::engine;
using namespace tessera::engine::testing;

namespace {

class MusicBundleTest : public ::testing::Test {
protected:
    // Sets the driver first and builds the device after it, since the device has to find the
    // variable in place. A failed assertion here is fatal, so gtest skips the test body instead of
    // running it on a muted device.
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        device.emplace();
        ASSERT_FALSE(device->IsMuted());
    }

    // Runs frames until the task is done; the 1 ms pause between them gives the workers real time
    // to finish. The check is an EXPECT because gtest's fatal assertions can't be used in a
    // function that returns a value.
    template <class T>
    T Await(MainLoop& loop, const Task<T>& task) {
        tessera::tests::RunUntilComplete(loop, task, {.PauseBetweenFrames = std::chrono::milliseconds(1)});
        EXPECT_TRUE(task.IsCompleted());
        return task.GetResult();
    }

    // Optional so that SetUp, not the fixture's construction, decides when the device comes to
    // life.
    std::optional<AudioDevice> device;
};

// Finds the entry's bytes as they are in the archive, which works because BundleBytes stores
// entries uncompressed, and changes the middle one. XOR with a non-zero value always gives a
// different byte, and the size and the ZIP records around the entry stay as they were, so only the
// contents are damaged.
std::vector<std::uint8_t> FlipByteInside(std::vector<std::uint8_t> bundle,
                                         const std::vector<std::uint8_t>& entry) {
    const auto at = std::search(bundle.begin(), bundle.end(), entry.begin(), entry.end());
    if (at == bundle.end()) {
        throw std::runtime_error("entry bytes not found in the bundle");
    }
    *(at + static_cast<std::ptrdiff_t>(entry.size() / 2)) ^= 0x5a;
    return bundle;
}

// Bytes is a function so that a bundle is built when its test runs, not when the cases are
// registered.
struct DamagedCase {
    std::string Name;
    std::function<std::vector<std::uint8_t>()> Bytes;
    std::string Expected;  // part of the error text
};

// gtest finds this by argument lookup and prints the case's name in messages instead of a dump of
// the struct's memory.
void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.Name;
}

class DamagedBundleTest : public ::testing::TestWithParam<DamagedCase> {};

}  // namespace

TEST_F(MusicBundleTest, ListsClipsInArchiveOrderAndMakesStreamedClips) {
    const auto bytes = TwoClipBundle();
    const auto bundle = MusicBundle::Open(bytes);
    EXPECT_EQ(bundle->ClipNames(), (std::vector<std::string>{"01_voice", "02_click"}));
    EXPECT_EQ(bundle->Bytes(), bytes);

    // Index 1 is the second entry of the archive; the clip's name is the entry's name without
    // ".ogg".
    const AudioClip clip = bundle->LoadClip(1);
    EXPECT_EQ(clip.Name(), "02_click");
    EXPECT_EQ(clip.Kind(), AudioClipKind::Stream);
    EXPECT_GT(clip.Length(), 0.0);
}

TEST_F(MusicBundleTest, LoadAllClipsReadsOnAWorkerAndKeepsTheOrder) {
    MainLoopOptions options = tessera::tests::FixedSteps();
    options.WorkerThreads = 1;
    MainLoop loop(options);
    // The only worker waits until released, so the entries can't be read before this looks.
    std::promise<void> release;
    // The promise is declared after the loop, so if an exception leaves the test early it is
    // destroyed first. That makes the shared state ready and ends the worker's wait.
    loop.Workers().Run([gate = release.get_future().share()] { gate.wait(); });
    const auto bundle = MusicBundle::Open(TwoClipBundle());
    const Task<std::vector<AudioClip>> task = bundle->LoadAllClipsAsync();
    loop.RunFrame();
    EXPECT_FALSE(task.IsCompleted()) << "the entries are read on a worker, not on the calling thread";
    release.set_value();
    const std::vector<AudioClip> clips = Await(loop, task);
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0].Name(), "01_voice");
    EXPECT_EQ(clips[1].Name(), "02_click");
    EXPECT_EQ(clips[0].Kind(), AudioClipKind::Stream);
}

TEST_F(MusicBundleTest, ClipThatDoesNotDecodeIsLeftOutWithAnErrorNamingIt) {
    MainLoop loop(tessera::tests::FixedSteps());
    const std::vector<std::uint8_t> junk(3000, 0x42);
    const auto bundle = MusicBundle::Open(BundleBytes(
        {{"01_voice.ogg", GameOgg("Voice01")}, {"02_noise.ogg", junk}, {"03_click.ogg", GameOgg("Click")}}));
    // Capturing starts after the bundle is open, so the one error counted below comes from loading
    // the clips. The junk entry is intact as far as the archive goes and passes Open; it fails
    // only as sound.
    LogCapture capture;
    const std::vector<AudioClip> clips = Await(loop, bundle->LoadAllClipsAsync());
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0].Name(), "01_voice");
    EXPECT_EQ(clips[1].Name(), "03_click");
    ASSERT_EQ(capture.ErrorCount(), 1);
    EXPECT_NE(capture.Errors()[0].find("02_noise"), std::string::npos) << capture.Errors()[0];
}

// Only the engine's Error is caught; another exception type would escape and fail the test as
// well. The text must contain the expected part, so a bundle rejected for a different reason
// doesn't pass.
TEST_P(DamagedBundleTest, IsAnErrorWhenOpened) {
    try {
        MusicBundle::Open(GetParam().Bytes());
        FAIL() << "the damaged bundle opened";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().Expected), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedBundleTest,
    ::testing::Values(DamagedCase{"NotAnArchive",
                                  [] { return std::vector<std::uint8_t>{'<', 'h', 't', 'm', 'l', '>'}; },
                                  "not a music bundle"},
                      DamagedCase{"NoBytes", [] { return std::vector<std::uint8_t>{}; }, "no bytes"},
                      DamagedCase{"CutShort",
                                  [] {
                                      auto bytes = TwoClipBundle();
                                      // A ZIP keeps its directory and end record at the end, so
                                      // half a file has lost both.
                                      bytes.resize(bytes.size() / 2);
                                      return bytes;
                                  },
                                  "not a music bundle"},
                      // The end record of an archive without entries and nothing else.
                      DamagedCase{"NoClips",
                                  [] {
                                      // An end record without a comment is 22 bytes long; the
                                      // zeroes after the signature say that there are no entries.
                                      std::vector<std::uint8_t> bytes(22, 0);
                                      const std::uint8_t signature[] = {'P', 'K', 5, 6};
                                      std::copy(std::begin(signature), std::end(signature), bytes.begin());
                                      return bytes;
                                  },
                                  "holds no clips"},
                      DamagedCase{"ClipBytesChanged",
                                  [] { return FlipByteInside(TwoClipBundle(), GameOgg("Click")); },
                                  "02_click.ogg"}),
    [](const ::testing::TestParamInfo<DamagedCase>& param) { return param.param.Name; });
