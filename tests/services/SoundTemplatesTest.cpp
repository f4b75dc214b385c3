// The game's own sound objects as authored: the sound player's two outputs, and a gallery voice
// with more clips than it remembers, so that a tap always has a clip to choose.
#include <gtest/gtest.h>

#include "services/GirlSound.h"
#include "services/SoundPlayer.h"
#include "tests/services/ServicesFixture.h"

namespace tessera::services::testing {
namespace {

class SoundTemplatesTest : public ::testing::Test {
protected:
    SoundTemplatesTest() { launch.Start<SoundService>(); }

    SoundFixture world{"dummy"};
    Launch launch;
};

TEST_F(SoundTemplatesTest, SoundPlayerHasItsEffectsAndMusicOutputs) {
    SoundPlayer& player = world.Instantiate<SoundPlayer>("Blueprints/Scenes/Boot/SoundPlayer");
    ASSERT_NE(player.EffectsSource(), nullptr);
    ASSERT_NE(player.MusicSource(), nullptr);
    EXPECT_NE(player.EffectsSource(), player.MusicSource());
    player.Play(*world.Cache.Load<engine::AudioClip>("Sounds/Click"));
    EXPECT_TRUE(player.EffectsSource()->IsPlaying());
}

TEST_F(SoundTemplatesTest, GalleryVoiceAlwaysHasAFreshClipToPlay) {
    GirlSound& voice = world.Instantiate<GirlSound>("Blueprints/Screens/Gallery/GirlVoice");
    auto* output = voice.Object().GetComponent<engine::AudioSource>();
    ASSERT_NE(output, nullptr);
    voice.PlayMore();
    world.Loop.RunFrame();
    EXPECT_TRUE(output->IsPlaying());
    // Five clips at least, each a real decoded clip of the game.
    for (const char* name : {"Voice01", "Voice02", "Voice03", "Voice04", "Voice05", "Voice06"}) {
        const std::string path = std::string("Sounds/") + name;
        EXPECT_EQ(world.Cache.UserCount<engine::AudioClip>(path), 1u)
            << path << " is one of the voice's clips";
        EXPECT_GT(world.Cache.Load<engine::AudioClip>(path)->Length(), 0.1) << path;
    }
}

}  // namespace
}  // namespace tessera::services::testing
