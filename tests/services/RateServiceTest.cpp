// The rate prompt: offered at most once a run, never again once the player rated.
#include <gtest/gtest.h>

#include <utility>

#include "services/RateService.h"
#include "tests/services/ServicesFixture.h"

namespace tessera::services::testing {
namespace {

// Two marks are told apart here: "showed" lasts for one run only, while "rated" is written to the
// store and ends the offers for good.
TEST(RateServiceTest, OfferedOnceARunUntilThePlayerRates) {
    // Outlives every Launch below, so each block acts as a new run on the same saved data.
    tessera::tests::ScratchDataDirectory data;
    {
        Launch first;
        RateService& rate = first.Start<RateService>();
        EXPECT_TRUE(rate.CanBeShow()) << "a first launch may offer it";
        rate.RateShowed();
        EXPECT_FALSE(rate.CanBeShow()) << "not twice in a run";
        EXPECT_FALSE(data.Store().HasKey("Rated")) << "showing it stores nothing";
    }
    {
        Launch second;
        RateService& rate = second.Start<RateService>();
        EXPECT_TRUE(rate.CanBeShow()) << "a new run may offer it again";
        rate.Rated();
        EXPECT_FALSE(rate.CanBeShow());
        EXPECT_EQ(data.Store().GetString("Rated"), R"({"Rated":true})");
    }
    // The second pass shows that a run which only reads the mark does not clear it.
    for (int run = 0; run < 2; ++run) {
        Launch later;
        EXPECT_FALSE(later.Start<RateService>().CanBeShow()) << "never after rating, run " << run;
    }
}

TEST(RateServiceTest, PromptIsDueFromTheSixthFinishedPuzzleOfTheRunWhileItMayBeShown) {
    tessera::tests::ScratchDataDirectory data;
    Launch launch;
    RateService& rate = launch.Start<RateService>();
    // Five finished puzzles are not enough and six are; 40 shows that the prompt stays due beyond
    // the threshold.
    for (const auto& [passed, due] : {std::pair{0, false}, {5, false}, {6, true}, {40, true}}) {
        EXPECT_EQ(rate.PromptDue(passed), due) << passed << " puzzles finished";
    }
    rate.RateShowed();
    // Six was enough a moment ago, so the refusal comes from the prompt having been shown, not
    // from the count.
    EXPECT_FALSE(rate.PromptDue(6)) << "once a run";
}

}  // namespace
}  // namespace tessera::services::testing
