// Energy never runs out, yet every spend and every watched ad is kept in the saved record, and the
// refill cooldown is worked out from the last spend in ticks of 100 ns.
#include <gtest/gtest.h>

#include <chrono>

#include "core/save/EnergyState.h"
#include "platform/analytics/Analytics.h"
#include "services/EnergyService.h"
#include "tests/services/ServicesFixture.h"

namespace tessera::services::testing {
namespace {

using namespace std::chrono_literals;

// 10,000,000 ticks of 100 ns make one second.
constexpr std::int64_t kTicksPerSecond = 10'000'000;

// Keeps the events in memory, in the order they were logged, so a test can compare the whole list.
class RecordingAnalytics final : public platform::IAnalyticsService {
public:
    using IAnalyticsService::LogEvent;
    // Overriding one overload hides the others of that name, which is why the using line above
    // brings them back.
    void LogEvent(std::string_view name,
                  const std::vector<platform::AnalyticsParameter>& parameters) override {
        // The suffix makes an expected plain "WatchAd" also prove that the event carried no
        // parameters.
        Events.push_back(std::string(name) + (parameters.empty() ? "" : " with parameters"));
    }
    std::vector<std::string> Events;
};

class EnergyServiceTest : public ::testing::Test {
protected:
    // Writes the record straight to the store, so it must be called before the Launch whose
    // service is to read it.
    void SavedLastSpend(std::int64_t ticks) {
        data.Store().SetString("EnergyState",
                               R"({"LastSpendTime":)" + std::to_string(ticks) + R"(,"Count":15})");
    }

    // Shared by all launches of one test, so a second Launch sees what the first one saved, like a
    // restart of the game.
    tessera::tests::ScratchDataDirectory data;
};

TEST_F(EnergyServiceTest, AlwaysFullAndEverySpendSucceedsAndIsSaved) {
    Launch launch;
    EnergyService& energy = launch.Start<EnergyService>();
    EXPECT_EQ(energy.Energy(), 20);
    EXPECT_EQ(energy.GetEnergy(), 20);
    EXPECT_EQ(energy.MaxEnergy(), 20);
    EXPECT_EQ(energy.PlayCost(), 5);
    EXPECT_TRUE(energy.IsFull());
    for (int spend = 0; spend < 6; ++spend) {
        // The service reads the clock itself, so the saved time can only be held between a reading
        // before and one after.
        const std::int64_t before = core::UtcNowTicks();
        EXPECT_TRUE(energy.TrySpendEnergy());
        const std::int64_t after = core::UtcNowTicks();
        EXPECT_EQ(energy.Energy(), 20);
        // A new launch is made while the first still runs, which shows that the spend is saved at
        // once and not at shutdown.
        Launch next;
        const auto& saved = next.Container().Resolve<core::PuzzleGameSaveService>()->EnergyState().Data();
        // The count is the maximum less the cost, 20 - 5 = 15, after every spend; subtracting from
        // the saved count would give 10 the second time.
        EXPECT_EQ(saved.Count, 15) << spend;
        EXPECT_GE(saved.LastSpendTime, before);
        EXPECT_LE(saved.LastSpendTime, after);
    }
}

TEST_F(EnergyServiceTest, WatchingAnAdLogsItAndAddsTheRewardToTheRecord) {
    auto analytics = std::make_unique<RecordingAnalytics>();
    // The reference is taken before ownership moves to Analytics, and is read only until
    // SetService(nullptr) below lets the recorder go.
    RecordingAnalytics& events = *analytics;
    platform::Analytics::SetService(std::move(analytics));
    {
        Launch launch;
        EnergyService& energy = launch.Start<EnergyService>();
        energy.TrySpendEnergy();
        energy.WatchAd();
        EXPECT_EQ(energy.State().Count, 20);
        energy.WatchAd();
    }
    EXPECT_EQ(events.Events, (std::vector<std::string>{"WatchAd", "WatchAd"}));
    platform::Analytics::SetService(nullptr);
    Launch next;
    EnergyService& energy = next.Start<EnergyService>();
    // 15 after the spend, then 20 and 25 after two ads: the record is not capped at the maximum of
    // 20.
    EXPECT_EQ(energy.State().Count, 25);
    EXPECT_EQ(energy.Energy(), 20) << "the count shown stays the maximum";
}

TEST_F(EnergyServiceTest, StepsAndCooldownFromTheLastSpend) {
    const std::int64_t now = core::UtcNowTicks();
    struct Case {
        const char* what;
        std::int64_t lastSpendSecondsAgo;
        int steps;
        std::int64_t cooldownSeconds;
    };
    // One step is 600 s. Steps are elapsed / 600 and the cooldown is 600 - elapsed % 600, both
    // truncating toward zero. 1000 s gives 1 step and 600 - 400 = 200; exactly 600 s gives a full
    // 600, not 0; -700 s gives -1 step and 600 + 100 = 700.
    const Case cases[] = {
        {"just spent", 0, 0, 600},
        {"1,000 s ago", 1000, 1, 200},
        {"exactly one step ago", 600, 1, 600},
        {"a day ago", 86400, 144, 600},
        {"100 s in the future (the clock went back)", -100, 0, 700},
        {"700 s in the future: steps count toward zero", -700, -1, 700},
    };
    for (const Case& c : cases) {
        SavedLastSpend(now - c.lastSpendSecondsAgo * kTicksPerSecond);
        Launch launch;
        EnergyService& energy = launch.Start<EnergyService>();
        // The same fixed time goes into both calls, so a slow run cannot shift the result.
        EXPECT_EQ(energy.GetCooldownedCount(now), c.steps) << c.what;
        EXPECT_EQ(energy.GetRefreshCooldown(now), Ticks(c.cooldownSeconds * kTicksPerSecond)) << c.what;
    }
}

TEST_F(EnergyServiceTest, CooldownNowIsWithinOneStep) {
    SavedLastSpend(core::UtcNowTicks() - 1000 * kTicksPerSecond);
    Launch launch;
    EnergyService& energy = launch.Start<EnergyService>();
    EXPECT_EQ(energy.GetCooldownedCount(), 1);
    const auto left = energy.GetRefreshCooldown();
    EXPECT_LE(left, Ticks(200s));
    // These overloads read the clock themselves; the lower bound leaves 10 s for a slow start.
    EXPECT_GT(left, Ticks(190s));
}

TEST_F(EnergyServiceTest, ExtremeSavedTimesDoNotOverflow) {
    const std::int64_t now = core::UtcNowTicks();
    for (const std::int64_t saved :
         {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}) {
        SavedLastSpend(saved);
        Launch launch;
        EnergyService& energy = launch.Start<EnergyService>();
        const auto cooldown = energy.GetRefreshCooldown(now);
        // For the smallest saved time, now minus saved is beyond the 64-bit range, so a plain
        // subtraction would overflow. The result must still be a positive step count and a
        // cooldown within one step. The largest one counts as a spend in the future, with more
        // than 600 s to wait.
        if (saved < now) {
            EXPECT_GT(energy.GetCooldownedCount(now), 0);
            EXPECT_GE(cooldown, Ticks(0s));
            EXPECT_LE(cooldown, Ticks(600s));
        } else {
            EXPECT_LE(energy.GetCooldownedCount(now), 0);
            EXPECT_GT(cooldown, Ticks(600s));
        }
    }
}

}  // namespace
}  // namespace tessera::services::testing
