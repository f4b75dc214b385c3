// The volume settings: full on a first launch, stored on every change, kept between 0 and 1.
#include <gtest/gtest.h>

#include <cmath>

#include "services/SoundService.h"
#include "tests/services/ServicesFixture.h"

namespace tessera::services::testing {
namespace {

// Two launches share one data directory, so the second can read back only what the first has
// stored. The store is checked right after each setter, before the launch ends, which shows that
// saving does not wait for shutdown.
TEST(SoundServiceTest, FullOnAFirstLaunchAndEveryChangeIsStoredAtOnce) {
    tessera::tests::ScratchDataDirectory data;
    {
        // The inner block disposes the first kernel before the second launch builds its own.
        Launch first;
        SoundService& sound = first.Start<SoundService>();
        EXPECT_EQ(sound.SoundValue(), 1.0f);
        EXPECT_EQ(sound.MusicValue(), 1.0f);
        sound.SetMusicValue(0.0f);
        EXPECT_EQ(data.Store().GetString("SoundState"), R"({"SoundValue":1.0,"MusicValue":0.0})");
        sound.SetSoundValue(0.25f);
        EXPECT_EQ(data.Store().GetString("SoundState"), R"({"SoundValue":0.25,"MusicValue":0.0})");
    }
    Launch next;
    SoundService& sound = next.Start<SoundService>();
    EXPECT_EQ(sound.SoundValue(), 0.25f);
    EXPECT_EQ(sound.MusicValue(), 0.0f) << "a volume of 0 is restored as 0";
}

TEST(SoundServiceTest, ValuesOutsideTheRangeAreKeptInIt) {
    tessera::tests::ScratchDataDirectory data;
    Launch launch;
    SoundService& sound = launch.Start<SoundService>();
    // Above the range gives 1, below it gives 0, and 0.5 passes unchanged. NaN compares false with
    // everything, so it needs its own row; it ends as full volume.
    for (const auto& [given, kept] : {std::pair{1.5f, 1.0f}, {-0.5f, 0.0f}, {NAN, 1.0f}, {0.5f, 0.5f}}) {
        sound.SetMusicValue(given);
        EXPECT_EQ(sound.MusicValue(), kept) << given;
    }
}

}  // namespace
}  // namespace tessera::services::testing
