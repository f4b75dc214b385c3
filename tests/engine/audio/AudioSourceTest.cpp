/*
 * Plays generated sine clips on a real device object and checks when a source counts as playing:
 * through stops, natural ends, loops, replaced clips, a lost music stream and a closed device.
 * Samples may sound together, while streams share one music output that the latest Play takes
 * over. Playback runs in real time on another thread, so tests that wait for an end poll against a
 * deadline, and clips that must not end on their own last far longer than the test needs. The
 * final test runs in a child process because it checks how the process exits.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/MainLoop.h"
#include "tests/engine/audio/SineWave.h"

using namespace tessera::engine;
using tessera::engine::testing::SineWaveWav;

namespace {
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        device.emplace();
        // A muted device would report clips as playing by the frame loop's clock, so the tests
        // here would no longer exercise the mixer.
        ASSERT_FALSE(device->IsMuted());
    }

    // Waits (the dummy driver plays in real time) until the source stops or the time is up.
    static bool StopsWithin(const AudioSource& source, std::chrono::milliseconds limit) {
        // The steady clock keeps the limit right even if the system time is changed meanwhile.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (!source.IsPlaying()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // One last look, because the source may have stopped during the final 5 ms sleep.
        return !source.IsPlaying();
    }

    std::optional<AudioDevice> device;
};
}  // namespace

TEST_F(AudioSourceTest, PlaysAndStops) {
    AudioSource source;
    EXPECT_FALSE(source.IsPlaying());
    source.Play(AudioClip::FromBytes("Sounds/Long", SineWaveWav(5.0)));
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, SampleAndStreamStopPlayingAtTheirEnd) {
    // Both kinds are checked for the same behaviour. The clip lasts 0.1 seconds, and the 3 second
    // limit leaves room for a busy machine.
    for (const AudioClipKind kind : {AudioClipKind::Sample, AudioClipKind::Stream}) {
        AudioSource source;
        source.Play(AudioClip::FromBytes("Sounds/Short", SineWaveWav(0.1), kind));
        EXPECT_TRUE(source.IsPlaying()) << static_cast<int>(kind);
        EXPECT_TRUE(StopsWithin(source, std::chrono::milliseconds(3000))) << static_cast<int>(kind);
    }
}

TEST_F(AudioSourceTest, LoopingClipKeepsPlaying) {
    AudioSource source;
    source.SetLoop(true);
    source.Play(AudioClip::FromBytes("Sounds/Tick", SineWaveWav(0.05)));
    // 400 ms is eight times the 0.05 second clip, so a source that ignored the loop flag would
    // have stopped well within it.
    EXPECT_FALSE(StopsWithin(source, std::chrono::milliseconds(400)));
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, MusicFromMemoryPlaysAndStops) {
    AudioSource music;
    const AudioClip theme = AudioClip::FromBytes("Music/Theme", SineWaveWav(5.0), AudioClipKind::Stream);
    music.Play(theme);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(music.Clip(), theme);
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());
    // Play without a clip reuses the one the source kept through Stop.
    music.Play();
    EXPECT_TRUE(music.IsPlaying()) << "plays again from the start";
}

TEST_F(AudioSourceTest, ZeroVolumeSilencesWithoutStopping) {
    AudioSource music;
    music.Play(AudioClip::FromBytes("Music/Theme", SineWaveWav(5.0), AudioClipKind::Stream));
    // Volume zero must not be treated as a stop, or the music would not come back when the volume
    // is raised.
    music.SetVolume(0.0f);
    EXPECT_TRUE(music.IsPlaying());
    music.SetVolume(1.0f);
    EXPECT_TRUE(music.IsPlaying());
}

TEST_F(AudioSourceTest, VolumeIsKeptBetweenZeroAndOne) {
    AudioSource source;
    // Values out of range go to the nearer end: 2 becomes 1 and -1 becomes 0. NaN needs its own
    // care, because every ordered comparison with it is false and a plain clamp would let it
    // through.
    for (const auto& [given, kept] : {std::pair{0.25f, 0.25f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {NAN, 0.0f}}) {
        source.SetVolume(given);
        EXPECT_EQ(source.Volume(), kept) << given;
    }
}

TEST_F(AudioSourceTest, OneClipAtATime) {
    AudioSource source;
    const AudioClip first = AudioClip::FromBytes("Sounds/First", SineWaveWav(5.0));
    const AudioClip second = AudioClip::FromBytes("Sounds/Second", SineWaveWav(5.0));
    source.Play(first);
    // The second Play replaces the first clip without a Stop in between, and the single Stop below
    // must leave nothing playing.
    source.Play(second);
    EXPECT_EQ(source.Clip(), second);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, EffectSourcesPlayTogether) {
    AudioSource a;
    AudioSource b;
    a.Play(AudioClip::FromBytes("Sounds/A", SineWaveWav(5.0)));
    b.Play(AudioClip::FromBytes("Sounds/B", SineWaveWav(5.0)));
    EXPECT_TRUE(a.IsPlaying());
    EXPECT_TRUE(b.IsPlaying());
    // Stopping one effect must end only its own sound, not everything the mixer is playing.
    b.Stop();
    EXPECT_TRUE(a.IsPlaying());
}

TEST_F(AudioSourceTest, AnotherSourceTakesTheMusicStreamOver) {
    AudioSource first;
    AudioSource second;
    first.Play(AudioClip::FromBytes("Music/One", SineWaveWav(5.0), AudioClipKind::Stream));
    second.Play(AudioClip::FromBytes("Music/Two", SineWaveWav(5.0), AudioClipKind::Stream));
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_TRUE(second.IsPlaying());
    // first already lost the stream when second started, so its Stop must not halt the music that
    // now belongs to second.
    first.Stop();
    EXPECT_TRUE(second.IsPlaying()) << "stopping a source that lost the stream leaves it alone";
}

TEST_F(AudioSourceTest, SourcesAndClipsMayOutliveTheDevice) {
    auto source = std::make_unique<AudioSource>();
    source->Play(AudioClip::FromBytes("Music/Theme", SineWaveWav(1.0), AudioClipKind::Stream));
    // The device goes first on purpose. The source must still answer afterwards, and its
    // destruction, with the clip it holds, must not reach into the closed mixer.
    device.reset();
    EXPECT_TRUE(source->IsPlaying());
    source.reset();
}

// A game at rest with music playing sleeps: the music output needs a frame only when its track
// ends (for the player to start the next), and then exactly one.
TEST_F(AudioSourceTest, PlayingMusicAsksForAFrameOnlyWhenItsTrackEnds) {
    // Only one device may exist at a time, and the fixture's was made without a loop, so it makes
    // way for one that reports to this loop.
    device.reset();
    MainLoop loop;
    device.emplace(loop);
    AudioSource effects;
    effects.Play(AudioClip::FromBytes("Sounds/Effect", SineWaveWav(5.0), AudioClipKind::Sample));
    EXPECT_EQ(loop.Pacer().SecondsUntilNeeded(), FramePacer::Never) << "effects need no frames";
    AudioSource music;
    music.Play(AudioClip::FromBytes("Sounds/Music", SineWaveWav(0.2), AudioClipKind::Stream));
    ASSERT_TRUE(music.IsPlaying());
    EXPECT_EQ(loop.Pacer().SecondsUntilNeeded(), FramePacer::Never) << "a playing track needs none";
    ASSERT_TRUE(StopsWithin(music, std::chrono::milliseconds(3000)));
    // The mixer counts the end on its own thread, just after the stream stops.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // Polls until the request for a frame arrives. The deadline keeps a missing request from
    // hanging the test and leaves the failure to the check below.
    while (loop.Pacer().SecondsUntilNeeded() != FramePacer::Now && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(loop.Pacer().SecondsUntilNeeded(), FramePacer::Now) << "the end of the track asks for a frame";
    loop.RunFrame();
    EXPECT_EQ(loop.Pacer().SecondsUntilNeeded(), FramePacer::Never) << "the frame after it answered it";
    music.Play();
    music.Stop();
    // Checked without waiting, unlike the natural end above: the request must be there as soon as
    // Stop returns.
    EXPECT_EQ(loop.Pacer().SecondsUntilNeeded(), FramePacer::Now) << "a halted track counts as ended";
    device.reset();  // before the loop it reports to
}

// Left open at exit, the device keeps mixing on its own thread while the process ends: sounds
// that were playing, and the clips and sources already gone, must not bring the exit down.
TEST(AudioDeviceExitTest, LeftOpenAtExitTheProcessStillEndsCleanly) {
    // The threadsafe style runs the test binary afresh for the child instead of only forking,
    // which matters here because a fork carries over just the calling thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The inner block destroys both sources and then the device, and the process ends 200 ms
    // later. Both clips last 2 seconds, so neither could have run out by then, and exit code 0
    // shows that the shutdown got through.
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            {
                AudioDevice device;
                AudioSource music;
                AudioSource effect;
                music.SetLoop(true);
                music.Play(AudioClip::FromBytes("Sounds/Music", SineWaveWav(2.0), AudioClipKind::Stream));
                effect.Play(AudioClip::FromBytes("Sounds/Effect", SineWaveWav(2.0), AudioClipKind::Sample));
                device.LeaveOpenAtExit();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the mixer runs on
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
