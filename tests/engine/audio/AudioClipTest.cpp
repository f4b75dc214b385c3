/*
 * Checks that audio clips load from a resource path, from bytes in memory and on a worker thread,
 * and that bad input fails with an error naming the resource. The tests write their WAV files into
 * a scratch directory that serves as the only resource root. Lengths are compared within 0.01
 * seconds. The background test holds the worker back to prove that the load waits for it and that
 * the coroutine resumes on the main thread.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Resources.h"
#include "tests/engine/audio/SineWave.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/TestLoop.h"

using namespace tessera::engine;
using tessera::engine::testing::Bytes;
using tessera::engine::testing::SineWaveWav;
using tessera::engine::testing::WriteBytes;

namespace {
class AudioClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps a driver already chosen in the environment. It has to be set before
        // the device opens.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        device.emplace();
        ASSERT_FALSE(device->IsMuted());
        Resources::SetRoots({root});
    }
    // The roots are global to the process, so they are cleared while the scratch directory still
    // exists and do not leak into the next test.
    void TearDown() override { Resources::SetRoots({}); }

    std::optional<AudioDevice> device;
    tessera::tests::ScratchDirectory scratch{"audio"};
    // Refers into scratch, which must therefore stay declared before it.
    const std::filesystem::path& root = scratch.Path();
};

// Returns fixed text when nothing is thrown, so a search for the expected message fails readably.
// Exceptions outside the Error family pass through.
std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& error) {
        return error.what();
    }
    return "(no error)";
}
}  // namespace

TEST_F(AudioClipTest, LoadsWavFromResourcesByPathWithoutExtension) {
    WriteBytes(root / "Sounds" / "Beep.wav", SineWaveWav(0.25));
    const AudioClip clip = AudioClip::Load("Sounds/Beep");
    EXPECT_TRUE(clip.IsValid());
    EXPECT_FALSE(clip.IsSilent());
    EXPECT_EQ(clip.Name(), "Sounds/Beep");
    EXPECT_EQ(clip.Kind(), AudioClipKind::Sample);
    EXPECT_NEAR(clip.Length(), 0.25, 0.01);
}

TEST_F(AudioClipTest, ClipsFromBytesAsSampleOrStream) {
    for (const AudioClipKind kind : {AudioClipKind::Sample, AudioClipKind::Stream}) {
        const AudioClip clip = AudioClip::FromBytes("Music/Theme", SineWaveWav(0.5), kind);
        EXPECT_FALSE(clip.IsSilent());
        EXPECT_EQ(clip.Kind(), kind);
        EXPECT_NEAR(clip.Length(), 0.5, 0.01) << static_cast<int>(kind);
    }
}

TEST_F(AudioClipTest, MissingResourceNamesThePath) {
    EXPECT_THROW(AudioClip::Load("Sounds/Nothing"), AssetNotFoundError);
    EXPECT_NE(MessageOf([] { AudioClip::Load("Sounds/Nothing"); }).find("Sounds/Nothing"), std::string::npos);
}

TEST_F(AudioClipTest, DamagedClipGivesAnErrorNamingTheResource) {
    auto truncatedHeader = SineWaveWav(0.1);
    // A plain PCM WAV header takes 44 bytes, so the first 20 hold no samples.
    truncatedHeader.resize(20);
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {{"not audio", Bytes("this is not a sound at all, just some text")},
                          {"cut inside the header", truncatedHeader},
                          {"empty", {}}};
    for (const Case& c : cases) {
        WriteBytes(root / "Sounds" / "Broken.wav", c.bytes);
        // Streams are tried too: their damage must show at loading, not only once they are played.
        for (const AudioClipKind kind : {AudioClipKind::Sample, AudioClipKind::Stream}) {
            const std::string message = MessageOf([&] { AudioClip::Load("Sounds/Broken", kind); });
            EXPECT_NE(message.find("Can't decode audio clip \"Sounds/Broken\""), std::string::npos)
                << c.what << " / kind " << static_cast<int>(kind) << ": " << message;
        }
    }
}

TEST_F(AudioClipTest, BackgroundLoadingCompletesOnTheMainThread) {
    WriteBytes(root / "Sounds" / "Voice.wav", SineWaveWav(0.3));
    MainLoopOptions options = tessera::tests::FixedSteps();
    // With a single worker, one blocked job holds up all background work.
    options.WorkerThreads = 1;
    MainLoop loop(options);
    // The only worker waits until released, so the read can't be done before it is looked at.
    std::promise<void> release;
    // share() gives a copyable future, so the lambda that holds it can be copied too.
    loop.Workers().Run([gate = release.get_future().share()] { gate.wait(); });
    const auto mainThread = std::this_thread::get_id();
    std::thread::id resumedOn;
    AudioClip loaded;
    // The coroutine reaches its captures through the lambda object, so the lambda is a named local
    // that outlives the task. Calling a temporary lambda would leave them dangling after the first
    // suspension.
    auto load = [&]() -> Task<> {
        loaded = co_await AudioClip::LoadAsync("Sounds/Voice");
        resumedOn = std::this_thread::get_id();
    };
    Task<> task = load();
    loop.RunFrame();
    EXPECT_FALSE(task.IsCompleted()) << "the file is read on a worker";
    release.set_value();
    // Each frame waits for the worker, so a loaded machine cannot make the test miss it.
    tessera::tests::RunUntilComplete(loop, task, {.MaxFrames = 50, .WaitForWorkers = true});
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(resumedOn, mainThread);
    EXPECT_NEAR(loaded.Length(), 0.3, 0.01);
    EXPECT_EQ(loaded.Name(), "Sounds/Voice");
}

TEST_F(AudioClipTest, BackgroundLoadingOfAMissingClipFails) {
    MainLoop loop;
    Task<AudioClip> task = AudioClip::LoadAsync("Sounds/Nothing");
    // No frame has run yet: a missing file is found at the call itself, but the error is kept in
    // the task until GetResult.
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_THROW(task.GetResult(), AssetNotFoundError);
}
