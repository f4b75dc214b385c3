// The gallery voice: taps queue plays, each play a random clip not among the ones heard lately, the
// least recently heard when every clip was, the effects volume times its own factor.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "engine/runtime/Random.h"
#include "services/GirlSound.h"
#include "tests/services/ServicesFixture.h"

namespace tessera::services::testing {
namespace {

using engine::testing::SineWaveWav;

constexpr const char* kVoice = "Tests/Services/GirlSound";

// extraFields is pasted directly after the clip list, so it has to begin with a comma to keep the
// JSON valid.
std::string VoiceTemplate(const std::string& clips, const std::string& extraFields = "") {
    return R"({"name": "Girl", "components": [
        {"type": "AudioSource"},
        {"type": "GirlSound", "fields": {"_audioSource": "", "_clips": )" +
           clips + extraFields + R"(}}]})";
}

// Sets up the engine world, a launch with the sound service already running, and helpers that
// build a voice and play out its queue.
class GirlSoundTest : public ::testing::Test {
protected:
    explicit GirlSoundTest(const char* driver = "dummy", float frameStep = 1.0f / 60.0f)
        : world(driver, frameStep) {
        sound = &launch.Start<SoundService>();
    }

    // Clips "Voices/0" ... as a JSON list of their paths.
    std::string WriteVoices(int count, double seconds) {
        std::string list = "[";
        for (int i = 0; i < count; ++i) {
            const std::string path = "Voices/" + std::to_string(i);
            // Each clip gets its own path and pitch; the path is what the tests later tell the
            // clips apart by.
            world.WriteClip(path, SineWaveWav(seconds, 300.0 + 50.0 * i));
            list += (i == 0 ? "\"" : ", \"") + path + "\"";
        }
        return list + "]";
    }

    static engine::AudioSource& Output(GirlSound& voice) {
        auto* output = voice.Object().GetComponent<engine::AudioSource>();
        // A reference cannot be empty, so a voice without an output ends the test here with a
        // clear message.
        if (output == nullptr) {
            throw std::logic_error("the voice has no output");
        }
        return *output;
    }

    // The clips must already be written when this is called, as the template only lists their
    // paths.
    GirlSound& MakeVoice(const std::string& clips, const std::string& extraFields = "") {
        world.WriteTemplate(kVoice, VoiceTemplate(clips, extraFields));
        return world.Instantiate<GirlSound>(kVoice);
    }

    // Runs frames until every queued play has started and ended; the clips in the order they
    // started (seen as the queue shrinking by one).
    std::vector<std::string> PlayQueued(GirlSound& voice, bool realTime, int frames = 20000) {
        std::vector<std::string> played;
        auto* output = &Output(voice);
        // The loop waits for the last clip to end as well as for the queue to empty. The frame
        // limit keeps a stuck voice from hanging the test; the list then comes back short and the
        // caller's size check fails.
        for (int i = 0; i < frames && (voice.NeedPlay() > 0 || output->IsPlaying()); ++i) {
            const int before = voice.NeedPlay();
            world.Loop.RunFrame();
            // The clip's name is read in the very frame the queue shrinks, before a later play can
            // replace it.
            if (voice.NeedPlay() < before) {
                played.push_back(output->Clip().Name());
            }
            // With the dummy driver the sleep gives playback real time to move on, since frames
            // alone would run through much faster than the clips.
            if (realTime) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return played;
    }

    // Declared before launch, so it is built first and destroyed last, after the services are
    // gone.
    SoundFixture world;
    Launch launch;
    SoundService* sound = nullptr;
};

// Asks for a driver that does not exist, so there is no audio device to wait for. Plays are then
// run out by frames of 0.1 s without sleeping, which makes hundreds of plays quick.
class MutedGirlSoundTest : public GirlSoundTest {
protected:
    MutedGirlSoundTest() : GirlSoundTest("nonexistent", 0.1f) {}
};

TEST_F(GirlSoundTest, ThreeTapsPlayThreeDifferentClipsOneAfterAnother) {
    GirlSound& voice = MakeVoice(WriteVoices(5, 0.1));
    for (int tap = 0; tap < 3; ++tap) {
        voice.PlayMore();
    }
    // Taps only add to the queue; nothing starts until a frame runs.
    EXPECT_EQ(voice.NeedPlay(), 3);
    const auto played = PlayQueued(voice, true);
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(std::set<std::string>(played.begin(), played.end()).size(), 3u)
        << played[0] << played[1] << played[2];
}

TEST_F(MutedGirlSoundTest, NoneOfTheLastThreeClipsComesAgain) {
    // With the default memory of 4, and as many clips as the gallery ships (at least five).
    GirlSound& voice = MakeVoice(WriteVoices(5, 0.15));
    // The same voice is used for all ten seeds, so what it heard under one seed still counts when
    // the next begins.
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        engine::Random::Seed(seed);
        for (int tap = 0; tap < 30; ++tap) {
            voice.PlayMore();
        }
        const auto played = PlayQueued(voice, false);
        ASSERT_EQ(played.size(), 30u) << "seed " << seed;
        for (std::size_t i = 3; i < played.size(); ++i) {
            // The window holds play i and the three before it, for i = 3 plays 0 to 3. A repeat
            // among them would leave fewer than 4 names in the set.
            const std::set<std::string> window(played.begin() + static_cast<long>(i) - 3,
                                               played.begin() + static_cast<long>(i) + 1);
            EXPECT_EQ(window.size(), 4u) << "seed " << seed << ", play " << i;
        }
    }
}

TEST_F(MutedGirlSoundTest, WhenEveryClipWasHeardLatelyTheLeastRecentOnePlays) {
    GirlSound& voice = MakeVoice(WriteVoices(2, 0.15));
    for (int tap = 0; tap < 6; ++tap) {
        voice.PlayMore();
    }
    const auto played = PlayQueued(voice, false);
    ASSERT_EQ(played.size(), 6u);
    // With two clips both are soon in the memory, and the least recent is then the one not just
    // played, so they must alternate.
    for (std::size_t i = 1; i < played.size(); ++i) {
        EXPECT_NE(played[i], played[i - 1]) << "play " << i;
    }
}

TEST_F(MutedGirlSoundTest, QueueStopsAtItsMaximumAndVolumeFollowsTheEffectsSetting) {
    GirlSound& voice = MakeVoice(WriteVoices(5, 0.15), R"(, "_maxCount": 2, "_volume": 0.5)");
    for (int tap = 0; tap < 5; ++tap) {
        voice.PlayMore();
    }
    EXPECT_EQ(voice.NeedPlay(), 2);
    sound->SetSoundValue(0.5f);
    auto* output = &Output(voice);
    // The new setting reaches the output only when the voice runs a frame: 1.0 before it, then 0.5
    // * 0.5 = 0.25.
    EXPECT_EQ(output->Volume(), 1.0f);
    world.Loop.RunFrame();
    EXPECT_EQ(output->Volume(), 0.25f);
    EXPECT_EQ(voice.NeedPlay(), 1) << "the first play started in that frame";
    // The play that started above is not counted, because PlayQueued sees only starts that happen
    // during its own frames.
    EXPECT_EQ(PlayQueued(voice, false).size(), 1u);
}

TEST_F(MutedGirlSoundTest, ComingBackToTheScreenStopsWhatPlayedAndKeepsTheQueue) {
    // Clips of 5 s are still sounding after one 0.1 s frame, so a stop can only come from
    // switching the object off and on.
    GirlSound& voice = MakeVoice(WriteVoices(5, 5.0));
    voice.PlayMore();
    voice.PlayMore();
    world.Loop.RunFrame();
    auto* output = &Output(voice);
    ASSERT_TRUE(output->IsPlaying());
    EXPECT_EQ(voice.NeedPlay(), 1);
    voice.Object().SetActive(false);
    voice.Object().SetActive(true);
    EXPECT_FALSE(output->IsPlaying());
    EXPECT_EQ(voice.NeedPlay(), 1) << "the queued tap still plays";
    // The stopped clip does not resume; this frame takes the waiting tap from the queue, which
    // brings it to zero.
    world.Loop.RunFrame();
    EXPECT_TRUE(output->IsPlaying());
    EXPECT_EQ(voice.NeedPlay(), 0);
}

}  // namespace
}  // namespace tessera::services::testing
