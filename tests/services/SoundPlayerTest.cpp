// The music player: the template's playlist played in order and over again, the bundle's clips
// joining from the next pass, volumes applied the frame after they change, effects cutting each
// other off, and a clip that will not start skipped without turning the playlist every frame.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "services/SoundPlayer.h"
#include "tests/engine/audio/BundleBytes.h"
#include "tests/services/ServicesFixture.h"

namespace tessera::services::testing {
namespace {

using engine::testing::SineWaveWav;

constexpr const char* kPlayer = "Tests/Services/SoundPlayer";

// A sound player object as the start-up scene carries it: two outputs and a playlist.
std::string PlayerTemplate(const std::string& playlist) {
    return R"({"name": "SoundPlayer",
        "components": [{"type": "SoundPlayer", "fields": {
            "_audioSource": "Effects", "_musicSource": "Music", "_music": )" +
           playlist + R"(}}],
        "children": [
            {"name": "Effects", "components": [{"type": "AudioSource"}]},
            {"name": "Music", "components": [{"type": "AudioSource"}]}]})";
}

// A clip start seen on the music output: which clip, in which frame.
struct Start {
    std::string Clip;
    std::int64_t Frame;
    double RealTime;
};

class SoundPlayerTest : public ::testing::Test {
protected:
    explicit SoundPlayerTest(const char* driver = "dummy", float frameStep = 1.0f / 60.0f)
        : world(driver, frameStep), launch(&storage) {
        sound = &launch.Start<SoundService>();
    }

    SoundPlayer& MakePlayer(const std::string& playlist) {
        world.WriteTemplate(kPlayer, PlayerTemplate(playlist));
        return world.Instantiate<SoundPlayer>(kPlayer);
    }

    // Runs frames until `count` clip starts were seen on the music output, or the frames run out.
    // `realTime`: let each frame take a little real time (the dummy device plays in real time).
    std::vector<Start> RunUntilStarts(SoundPlayer& player, std::size_t count, int frames, bool realTime) {
        std::vector<Start> starts;
        // A clip playing already is not a start.
        bool wasPlaying = player.MusicSource()->IsPlaying();
        engine::AudioClip last = player.MusicSource()->Clip();
        for (int i = 0; i < frames && starts.size() < count; ++i) {
            world.Loop.RunFrame();
            const engine::AudioSource& music = *player.MusicSource();
            const bool playing = music.IsPlaying();
            if (playing && (!wasPlaying || !(music.Clip() == last))) {
                starts.push_back({music.Clip().Name(), engine::Time::FrameCount(), engine::Time::RealTime()});
            }
            wasPlaying = playing;
            last = music.Clip();
            if (realTime) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        return starts;
    }

    static std::vector<std::string> Names(const std::vector<Start>& starts) {
        std::vector<std::string> names;
        for (const auto& start : starts) {
            names.push_back(start.Clip);
        }
        return names;
    }

    MusicStorage storage;  // offline unless a test gives it a bundle
    SoundFixture world;
    Launch launch;
    SoundService* sound = nullptr;
};

class MutedSoundPlayerTest : public SoundPlayerTest {
protected:
    MutedSoundPlayerTest() : SoundPlayerTest("nonexistent", 0.1f) {}
};

TEST_F(SoundPlayerTest, PlaylistOfThreePlaysInOrderAndOverAgainWithVolumesFromTheNextFrame) {
    for (const auto& [name, tone] : {std::pair{"One", 330.0}, {"Two", 440.0}, {"Three", 550.0}}) {
        world.WriteClip(std::string("Clips/") + name, SineWaveWav(0.15, tone));
    }
    SoundPlayer& player = MakePlayer(R"(["Clips/One", "Clips/Two", "Clips/Three"])");
    ASSERT_FALSE(player.MusicSource()->IsMuted()) << "the dummy driver plays for real";

    world.Loop.RunFrame();
    ASSERT_TRUE(player.MusicSource()->IsPlaying()) << "music starts in the first frame";
    EXPECT_EQ(player.MusicSource()->Clip().Name(), "Clips/One");
    EXPECT_EQ(player.MusicSource()->Volume(), 1.0f);

    sound->SetMusicValue(0.25f);
    sound->SetSoundValue(0.5f);
    EXPECT_EQ(player.MusicSource()->Volume(), 1.0f) << "read by the player, not pushed to it";
    world.Loop.RunFrame();
    EXPECT_EQ(player.MusicSource()->Volume(), 0.25f);
    EXPECT_EQ(player.EffectsSource()->Volume(), 0.5f);
    EXPECT_TRUE(player.MusicSource()->IsPlaying()) << "a volume change does not stop the music";
    EXPECT_EQ(player.MusicSource()->Clip().Name(), "Clips/One");

    sound->SetMusicValue(0.0f);
    world.Loop.RunFrame();
    EXPECT_EQ(player.MusicSource()->Volume(), 0.0f);
    EXPECT_TRUE(player.MusicSource()->IsPlaying()) << "silenced, not stopped";

    const auto starts = RunUntilStarts(player, 3, 5000, true);
    EXPECT_EQ(Names(starts), (std::vector<std::string>{"Clips/Two", "Clips/Three", "Clips/One"}));
    EXPECT_EQ(player.MusicSource()->Volume(), 0.0f) << "the next clips keep the volume";
}

TEST_F(MutedSoundPlayerTest, MutedDeviceStillPlaysEachClipForItsLengthWithoutAGap) {
    world.WriteClip("Clips/One", SineWaveWav(0.25));
    world.WriteClip("Clips/Two", SineWaveWav(0.45));
    world.WriteClip("Clips/Three", SineWaveWav(0.15));
    SoundPlayer& player = MakePlayer(R"(["Clips/One", "Clips/Two", "Clips/Three"])");
    ASSERT_TRUE(player.MusicSource()->IsMuted());
    const auto starts = RunUntilStarts(player, 5, 100, false);
    EXPECT_EQ(Names(starts),
              (std::vector<std::string>{"Clips/One", "Clips/Two", "Clips/Three", "Clips/One", "Clips/Two"}));
    // Tenths of a second: One from frame 1 for 0.25 s, so not playing in frame 4, when Two starts.
    std::vector<std::int64_t> frames;
    for (const auto& start : starts) {
        frames.push_back(start.Frame - starts[0].Frame);
    }
    EXPECT_EQ(frames, (std::vector<std::int64_t>{0, 3, 8, 10, 13}));
}

TEST_F(MutedSoundPlayerTest, BundleClipsJoinThePlaylistFromTheNextPass) {
    storage.Bundle = engine::testing::TwoClipBundle();
    world.WriteClip("Clips/Theme", SineWaveWav(0.25));
    SoundPlayer& player = MakePlayer(R"(["Clips/Theme"])");
    for (int frame = 0; frame < 2000 && !player.BundleLoaded(); ++frame) {
        world.Loop.Workers().WaitIdle();
        world.Loop.RunFrame();
    }
    ASSERT_TRUE(player.BundleLoaded());
    ASSERT_EQ(player.Music().size(), 3u);
    EXPECT_EQ(player.Music()[1]->Name(), "01_voice");
    EXPECT_EQ(player.Music()[2]->Kind(), engine::AudioClipKind::Stream) << "bundle music is streamed";
    EXPECT_TRUE(world.Cache.IsLoaded<engine::AudioClip>("music/02_click"));

    // Whatever plays now, the cycle goes on through the theme, then the bundle's clips, and round.
    const auto starts = RunUntilStarts(player, 6, 400, false);
    auto names = Names(starts);
    while (!names.empty() && names.front() != "Clips/Theme") {
        names.erase(names.begin());
    }
    ASSERT_GE(names.size(), 4u);
    names.resize(4);
    EXPECT_EQ(names, (std::vector<std::string>{"Clips/Theme", "01_voice", "02_click", "Clips/Theme"}));
}

TEST_F(MutedSoundPlayerTest, OfflineWithoutTemplateClipsPlaysNothingAndSaysNoMoreThanTheBundleService) {
    engine::LogCapture log;
    SoundPlayer& player = MakePlayer("[]");
    for (int frame = 0; frame < 200; ++frame) {
        world.Loop.Workers().WaitIdle();
        world.Loop.RunFrame();
    }
    EXPECT_FALSE(player.MusicSource()->IsPlaying());
    EXPECT_FALSE(player.BundleLoaded());
    EXPECT_EQ(world.Loop.UnhandledErrorCount(), 0);
    for (const auto& error : log.Errors()) {
        EXPECT_EQ(error.find("SoundPlayer"), std::string::npos) << error;
    }
}

TEST_F(MutedSoundPlayerTest, ClipThatWillNotStartIsTriedTwiceWithPausesThenSkipped) {
    world.WriteClip("Clips/One", SineWaveWav(0.25));
    world.WriteClip("Clips/Broken", engine::testing::Bytes("not a sound: no length to play for"));
    world.WriteClip("Clips/Two", SineWaveWav(0.25));
    engine::LogCapture log;
    SoundPlayer& player = MakePlayer(R"(["Clips/One", "Clips/Broken", "Clips/Two"])");
    const auto starts = RunUntilStarts(player, 4, 200, false);
    ASSERT_EQ(Names(starts), (std::vector<std::string>{"Clips/One", "Clips/Two", "Clips/One", "Clips/Two"}));
    // One ends 0.25 s after it starts (seen in the frame after); Broken is tried then and once
    // more a second later; Two waits another second.
    const double oneEnds = starts[0].RealTime + 0.3;
    EXPECT_GE(starts[1].RealTime, oneEnds + 2.0 * SoundPlayer::RetryPause - 1e-6);
    EXPECT_LE(starts[1].RealTime, oneEnds + 2.0 * SoundPlayer::RetryPause + 0.25);
    EXPECT_GE(starts[3].RealTime - starts[2].RealTime, 0.3 + 2.0 * SoundPlayer::RetryPause - 1e-6);
    int skips = 0;
    for (const auto& error : log.Errors()) {
        skips += error.find("\"Clips/Broken\" did not start") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(skips, 1) << "said once, not on every pass";
}

TEST_F(SoundPlayerTest, EffectCutsOffTheOnePlaying) {
    world.WriteClip("Clips/Long", SineWaveWav(5.0));
    world.WriteClip("Clips/Click", SineWaveWav(5.0, 880.0));
    SoundPlayer& player = MakePlayer("[]");
    auto& cache = world.Cache;
    player.Play(*cache.Load<engine::AudioClip>("Clips/Long"));
    EXPECT_TRUE(player.EffectsSource()->IsPlaying());
    player.Play(*cache.Load<engine::AudioClip>("Clips/Click"));
    EXPECT_TRUE(player.EffectsSource()->IsPlaying());
    EXPECT_EQ(player.EffectsSource()->Clip().Name(), "Clips/Click");
    EXPECT_FALSE(player.MusicSource()->IsPlaying()) << "effects are not music";
}

}  // namespace
}  // namespace tessera::services::testing
