// On a muted device nothing is decoded, yet a source reports its clip playing for the clip's
// length in the frame loop's real time, so that whoever waits for a clip's end still waits.
#include <gtest/gtest.h>

#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Time.h"
#include "tests/engine/audio/BundleBytes.h"
#include "tests/engine/audio/ScopedAudioDriver.h"
#include "tests/engine/audio/SineWave.h"

using namespace tessera::engine;
using tessera::engine::testing::Bytes;
using tessera::engine::testing::GameOgg;
using tessera::engine::testing::ScopedAudioDriver;
using tessera::engine::testing::SineWaveWav;

namespace {
MainLoopOptions TenthSecondFrames() {
    MainLoopOptions options;
    options.FixedFrameStep = 0.1f;
    return options;
}

class MutedAudioSourceTest : public ::testing::Test {
protected:
    MutedAudioSourceTest() : loop(TenthSecondFrames()) { EXPECT_TRUE(device.IsMuted()); }

    // Frames until the source stops; how many ran, or -1 when it still plays after `limit`.
    int FramesUntilStopped(const AudioSource& source, int limit = 100) {
        for (int frame = 1; frame <= limit; ++frame) {
            loop.RunFrame();
            if (!source.IsPlaying()) {
                return frame;
            }
        }
        return -1;
    }

    ScopedAudioDriver driver{"nonexistent"};
    AudioDevice device;
    MainLoop loop;
};
}  // namespace

TEST_F(MutedAudioSourceTest, PlaysForTheLengthInTheHeaders) {
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        int frames;  // tenths of a second
    };
    const auto voice = GameOgg("Voice01");
    const std::vector<unsigned char> oggBytes(voice.begin(), voice.end());
    const Case cases[] = {
        {"WAV of 0.55 s", SineWaveWav(0.55), 6},
        {"WAV at another rate", SineWaveWav(0.3, 440.0, 44100), 3},
    };
    for (const Case& c : cases) {
        AudioSource source;
        source.Play(AudioClip::FromBytes(c.what, c.bytes));
        EXPECT_TRUE(source.IsPlaying()) << c.what;
        EXPECT_EQ(FramesUntilStopped(source), c.frames) << c.what;
    }
    // The game's own OGG voice: as long as the header says, which the dummy device's decoding
    // confirms in the clip length test.
    AudioSource source;
    const AudioClip clip = AudioClip::FromBytes("Sounds/Voice01", oggBytes);
    ASSERT_GT(clip.Length(), 0.2);
    source.Play(clip);
    const int frames = FramesUntilStopped(source);
    EXPECT_NEAR(frames * 0.1, clip.Length(), 0.1 + 1e-6);
}

TEST_F(MutedAudioSourceTest, StopLoopAndReplay) {
    AudioSource source;
    const AudioClip clip = AudioClip::FromBytes("Sounds/Tick", SineWaveWav(0.2));
    source.SetLoop(true);
    source.Play(clip);
    EXPECT_EQ(FramesUntilStopped(source, 20), -1) << "a looping clip plays until stopped";
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    source.SetLoop(false);
    source.Play();
    EXPECT_TRUE(source.IsPlaying()) << "plays again from the start";
    EXPECT_EQ(FramesUntilStopped(source), 2);
}

TEST_F(MutedAudioSourceTest, ClipWithoutAReadableLengthDoesNotPlay) {
    AudioSource source;
    source.Play(AudioClip::FromBytes("Sounds/Broken", Bytes("this is not a sound at all")));
    EXPECT_FALSE(source.IsPlaying());
    source.Play(AudioClip());
    EXPECT_FALSE(source.IsPlaying()) << "the empty clip plays nothing";
}
