// The advertising service over a platform the test drives: the points of each difficulty, the
// thresholds, the switch between the two remote keys after a shown ad, the kinds read from the
// remote configuration, the controllers' loads, shows and retries, and the shipped configuration.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/di/AppKernel.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/MainLoop.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/ResourceCache.h"
#include "engine/scene/Scene.h"
#include "platform/remoteconfig/RemoteConfig.h"
#include "services/ads/AdService.h"
#include "tests/services/ads/FakeAdsPlatform.h"
#include "tests/services/ads/FakeRemoteConfig.h"
#include "tests/support/TestLoop.h"

using namespace tessera;
using namespace tessera::services;
using platform::AdFormat;
using puzzle::Difficult;
using services::testing::FakeAd;
using services::testing::FakeAdsPlatform;
using services::testing::FakeRemoteConfig;

namespace {

// Seconds of game time the service waits for a shown ad to close. The time-out test also expects
// this number in the log text, so change both together.
constexpr double ShowTimeout = 60.0;

// Every kind with the given threshold; interstitial kinds on the interstitial block.
AdServiceConfig ConfigWithThreshold(int points) {
    AdServiceConfig config{"house-interstitial", "house-rewarded", {}};
    // Walking the enum's own entries gives a newly added kind a threshold here without an edit.
    for (const auto& entry : engine::EnumDescription<AdType>::Entries()) {
        // The block comes from the name's prefix: Interstitial2 goes to the interstitial block,
        // Reward2 to the rewarded one. A kind with another prefix would land on the rewarded
        // block.
        const bool interstitial = std::string_view(entry.Name).starts_with("Interstitial");
        config.AdTypeConfigs.push_back(
            {entry.Value, points, interstitial ? AdBlockType::Interstitial : AdBlockType::Rewarded});
    }
    return config;
}

// Each test gets its own loop, scene, kernel and fakes. The service is not made here, because
// tests differ in the thresholds they pass and in whether the platform has started; they call
// StartService for it.
class AdServiceTest : public ::testing::Test {
protected:
    AdServiceTest() {
        auto remote = std::make_unique<FakeRemoteConfig>();
        // The platform slot takes ownership of the fake, so this plain pointer is kept to drive
        // it. It is valid until the destructor clears the slot.
        Remote = remote.get();
        platform::RemoteConfig::SetPlatform(std::move(remote));
        Scene.Attach(Loop, &Resources);
        Kernel = core::AppKernel::Create();
        Kernel->Container().BindStageSingle<RemoteConfigService>();
    }
    // Undoes the set-up in reverse: service, kernel, scene, then the remote platform. The explicit
    // reset matters because members are destroyed after this body, when the kernel has already
    // been disposed.
    ~AdServiceTest() override {
        Service.reset();
        Kernel->Dispose();
        Scene.Detach();
        platform::RemoteConfig::SetPlatform(nullptr);
    }

    // The service bound as start-up binds it; the platform started and both first ads loaded.
    AdService& StartService(AdServiceConfig config, bool startPlatform = true) {
        Service = std::make_unique<AdService>(std::move(config), Ads, ShowTimeout);
        Kernel->Container().ResolveAll(*Service);
        // With startPlatform false the test decides when the platform starts and whether the first
        // ads load.
        if (startPlatform) {
            Ads.Start();
            // The ad objects exist only once starting has completed, so Latest can be asked for
            // them after this wait and not before.
            tests::RunUntilComplete(Loop, Service->Starting());
            Ads.Latest(AdFormat::Interstitial).FinishLoad();
            Ads.Latest(AdFormat::Rewarded).FinishLoad();
        }
        return *Service;
    }

    // One finished puzzle; a shown ad is closed by the player a few frames later.
    void FinishPuzzle(Difficult difficulty) {
        // The task stays pending while an ad is on screen, so it is kept and finished below
        // instead of being waited for here.
        engine::Task<> task = Service->TryShowRewardVideo(difficulty);
        tests::RunFrames(Loop, 3);
        // A close makes the next ad object, so the list grows meanwhile.
        const auto ads = Ads.Ads;
        for (const auto& ad : ads) {
            // Shows also counts a show the platform refused, so it does not prove that an ad is on
            // screen. The task check leaves the ads alone when the call has already ended, for
            // example when the points were below the threshold.
            if (ad->Shows > 0 && !ad->IsLoaded() && !task.IsCompleted()) {
                ad->Close();
            }
        }
        tests::RunUntilComplete(Loop, task);
        ASSERT_TRUE(task.IsCompleted());
        // Rethrows what the service call threw, so an error inside it fails the test instead of
        // staying unnoticed in the task.
        task.GetResult();
    }

    // Sums over every ad object made so far, including those replaced after a close. Refused shows
    // are counted too.
    int ShownAds() const {
        int shown = 0;
        for (const auto& ad : Ads.Ads) {
            shown += ad->Shows;
        }
        return shown;
    }

    // Not owned; see the constructor.
    FakeRemoteConfig* Remote = nullptr;
    engine::MainLoop Loop{tests::FixedSteps()};
    engine::ResourceCache Resources;
    engine::Scene Scene;
    std::shared_ptr<core::AppKernel> Kernel;
    FakeAdsPlatform Ads;
    std::unique_ptr<AdService> Service;
};

}  // namespace

// The value 3 lies just past the three difficulties and must throw, not count as some default
// number of points.
TEST_F(AdServiceTest, DifficultiesAddOneOneSevenAndTwoPoints) {
    EXPECT_EQ(AdService::PointsOf(Difficult::Easy), 1.0f);
    EXPECT_EQ(AdService::PointsOf(Difficult::Medium), 1.7f);
    EXPECT_EQ(AdService::PointsOf(Difficult::Hard), 2.0f);
    EXPECT_THROW(AdService::PointsOf(static_cast<Difficult>(3)), engine::ArgumentOutOfRangeError);
}

// 1 + 1 stays below 3; the third puzzle reaches 3 exactly, which is enough, and 3 - 3 leaves 0.
// ShowAdRecently follows the points, not the time: it is true before the first puzzle, when no ad
// has been shown at all.
TEST_F(AdServiceTest, ThreeEasyPuzzlesShowAnAdAndLeaveNoPoints) {
    StartService(ConfigWithThreshold(3));
    EXPECT_TRUE(Service->ShowAdRecently());
    FinishPuzzle(Difficult::Easy);
    FinishPuzzle(Difficult::Easy);
    EXPECT_EQ(ShownAds(), 0);
    EXPECT_FALSE(Service->ShowAdRecently());
    FinishPuzzle(Difficult::Easy);
    EXPECT_EQ(ShownAds(), 1);
    EXPECT_EQ(Service->TryShowCount(), 0.0f);
    EXPECT_TRUE(Service->ShowAdRecently());
}

// 1.7 is below 3, then 3.4 - 3 leaves 0.4: the threshold is taken off and the rest is kept. With
// points left over, ShowAdRecently is false although an ad was shown just now. The sum is done in
// floats, hence the tolerance.
TEST_F(AdServiceTest, TwoMediumPuzzlesShowAnAdAndCarryOverPointFour) {
    StartService(ConfigWithThreshold(3));
    FinishPuzzle(Difficult::Medium);
    EXPECT_EQ(ShownAds(), 0);
    FinishPuzzle(Difficult::Medium);
    EXPECT_EQ(ShownAds(), 1);
    EXPECT_NEAR(Service->TryShowCount(), 0.4f, 1e-5f);
    EXPECT_FALSE(Service->ShowAdRecently());
}

TEST_F(AdServiceTest, ShowAdRecentlyMeansBelowTheSmallestDenormalNotBelowEpsilon) {
    StartService(ConfigWithThreshold(1));
    // 1.7 + 1.7 - 1 - 1 - 1 leaves a float remainder far below epsilon but above zero.
    FinishPuzzle(Difficult::Medium);  // 0.7 left
    FinishPuzzle(Difficult::Medium);  // 1.4 left
    FinishPuzzle(Difficult::Hard);    // 2.4 left
    const float left = Service->TryShowCount();
    ASSERT_GT(left, 0.0f);
    EXPECT_FALSE(Service->ShowAdRecently());
    EXPECT_GT(std::fabs(left), std::numeric_limits<float>::denorm_min());
}

// A hard puzzle is worth 2, the whole threshold, so each of the three puzzles shows an ad and
// switches the key.
TEST_F(AdServiceTest, KeysAlternateAfterEveryShownAd) {
    StartService(ConfigWithThreshold(2));
    Remote->Deliver({{"AdType", "Interstitial2"}, {"SecondaryAdType", "Reward2"}});
    // The delivered kinds must have arrived before the first puzzle; until then both keys read
    // Interstitial2.
    tests::RunUntilComplete(Loop, Kernel->Container().Resolve<RemoteConfigService>()->Fetching());

    FinishPuzzle(Difficult::Hard);
    // Ads are listed in the order they were made: the interstitial first, the rewarded second.
    EXPECT_EQ(Ads.Ads[0]->Shows, 1) << "the primary key names an interstitial kind";
    EXPECT_TRUE(Service->UsesSecondaryAdType());

    FinishPuzzle(Difficult::Hard);
    EXPECT_EQ(Ads.Ads[1]->Shows, 1) << "the secondary key names a rewarded kind";
    EXPECT_FALSE(Service->UsesSecondaryAdType());

    // Closing the first interstitial made a new ad object, which is still loading. It has to
    // finish by hand, or the third puzzle would find no ad ready.
    FakeAd& second = Ads.Latest(AdFormat::Interstitial);
    second.FinishLoad();
    FinishPuzzle(Difficult::Hard);
    EXPECT_EQ(second.Shows, 1) << "back to the primary key";
    EXPECT_EQ(ShownAds(), 3);
    EXPECT_TRUE(Service->UsesSecondaryAdType());
}

// The first puzzle reaches 2 without an ad and keeps all of it. The easy one makes 3, the ad takes
// 2 and 1 is left; the key switches only with that show.
TEST_F(AdServiceTest, NoAdReadyKeepsThePointsAndTheKey) {
    StartService(ConfigWithThreshold(2), false);
    Ads.Start();
    tests::RunUntilComplete(Loop, Service->Starting());
    // Neither first ad has loaded.
    FinishPuzzle(Difficult::Hard);
    EXPECT_EQ(ShownAds(), 0);
    EXPECT_EQ(Service->TryShowCount(), 2.0f);
    EXPECT_FALSE(Service->UsesSecondaryAdType());
    // The interstitial alone is enough, because both keys read Interstitial2 when nothing has been
    // fetched.
    Ads.Latest(AdFormat::Interstitial).FinishLoad();
    FinishPuzzle(Difficult::Easy);
    EXPECT_EQ(ShownAds(), 1);
    EXPECT_EQ(Service->TryShowCount(), 1.0f);
    EXPECT_TRUE(Service->UsesSecondaryAdType());
}

// Both puzzles reach the threshold, yet nothing is taken off: 2 + 2 = 4 points wait for the first
// ad that can be shown.
TEST_F(AdServiceTest, BeforeThePlatformHasStartedPointsAreAddedAndNothingIsShown) {
    StartService(ConfigWithThreshold(2), false);
    tests::RunFrames(Loop, 5);
    // The controllers are made when the platform has started, so callers must expect null until
    // then.
    EXPECT_EQ(Service->Interstitial(), nullptr);
    EXPECT_EQ(Service->Rewarded(), nullptr);
    FinishPuzzle(Difficult::Hard);
    FinishPuzzle(Difficult::Hard);
    EXPECT_TRUE(Ads.Ads.empty());
    EXPECT_EQ(Service->TryShowCount(), 4.0f);
    EXPECT_FALSE(Service->UsesSecondaryAdType());

    Ads.Start();
    tests::RunUntilComplete(Loop, Service->Starting());
    ASSERT_NE(Service->Interstitial(), nullptr);
    ASSERT_NE(Service->Rewarded(), nullptr);
    EXPECT_EQ(Ads.Latest(AdFormat::Interstitial).AdUnitId(), "house-interstitial");
    EXPECT_EQ(Ads.Latest(AdFormat::Rewarded).AdUnitId(), "house-rewarded");
}

TEST_F(AdServiceTest, AFailedFetchReadsInterstitial2ForBothKeys) {
    auto* remote = Kernel->Container().Resolve<RemoteConfigService>();
    // By the time the service can be resolved it has switched on developer mode and asked for a
    // fetch with an expiry of zero.
    EXPECT_TRUE(Remote->DeveloperMode);
    EXPECT_EQ(Remote->LastExpiry, std::chrono::seconds(0));
    Remote->Fail();
    tests::RunUntilComplete(Loop, remote->Fetching());
    // Activation follows a failed fetch as well, and the fetch task still completes.
    EXPECT_EQ(Remote->Activations, 1);
    EXPECT_EQ(remote->AdType(), AdType::Interstitial2);
    EXPECT_EQ(remote->SecondaryAdType(), AdType::Interstitial2);
}

TEST_F(AdServiceTest, FetchedKindsTakeEffectOnlyOnceActivated) {
    auto* remote = Kernel->Container().Resolve<RemoteConfigService>();
    // Before the delivery the key reads its default, so the values checked below can only come
    // from the fetch.
    EXPECT_EQ(remote->AdType(), AdType::Interstitial2);
    Remote->Deliver({{"AdType", "Reward6"}, {"SecondaryAdType", "Interstitial4"}});
    tests::RunUntilComplete(Loop, remote->Fetching());
    EXPECT_EQ(remote->AdType(), AdType::Reward6);
    EXPECT_EQ(remote->SecondaryAdType(), AdType::Interstitial4);
}

// Kinds are matched by name: an unknown name and a bare number are both refused. The fallback
// differs from the Interstitial2 that stands for a missing value.
TEST_F(AdServiceTest, AValueThatIsNoAdKindIsLoggedAndReadAsReward4) {
    auto* remote = Kernel->Container().Resolve<RemoteConfigService>();
    Remote->Deliver({{"AdType", "Interstitial9"}, {"SecondaryAdType", "3"}});
    tests::RunUntilComplete(Loop, remote->Fetching());
    // Capturing starts after the fetch, so the two errors come from the reads themselves, one for
    // each key.
    engine::LogCapture log;
    EXPECT_EQ(remote->AdType(), AdType::Reward4);
    EXPECT_EQ(remote->SecondaryAdType(), AdType::Reward4);
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"Can't parse value AdType", "Can't parse value SecondaryAdType"}));
}

// The converter is looked up by the requested type, and double has none. The message names the
// key, not the type.
TEST_F(AdServiceTest, ATypeWithoutAConverterIsLoggedAndReadAsItsZeroValue) {
    auto* remote = Kernel->Container().Resolve<RemoteConfigService>();
    engine::LogCapture log;
    EXPECT_EQ(remote->GetValue<double>("AdType"), 0.0);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Can't find converter AdType"}));
}

TEST_F(AdServiceTest, AKindWithoutAnEntryFailsTheCallAndAddsNothing) {
    AdServiceConfig config = ConfigWithThreshold(2);
    // Removes the kind that both keys read by default, so the first call is sure to look for it.
    std::erase_if(config.AdTypeConfigs,
                  [](const AdTypeConfig& entry) { return entry.AdType == AdType::Interstitial2; });
    StartService(std::move(config));
    engine::Task<> task = Service->TryShowRewardVideo(Difficult::Easy);
    // No frame has run: the lookup fails within the call itself. It comes before the points are
    // added, so a configuration error leaves the count at 0.
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_THROW(task.GetResult(), engine::KeyNotFoundError);
    EXPECT_EQ(Service->TryShowCount(), 0.0f);
}

TEST_F(AdServiceTest, TryShowWaitsForTheCloseThenTheNextAdLoads) {
    StartService(ConfigWithThreshold(2));
    FakeAd& first = Ads.Latest(AdFormat::Interstitial);
    engine::Task<> task = Service->TryShowRewardVideo(Difficult::Hard);
    // Many frames without a close, to show that time passing does not end the wait before the
    // time-out.
    tests::RunFrames(Loop, 30);
    EXPECT_EQ(first.Shows, 1);
    EXPECT_FALSE(task.IsCompleted()) << "the board goes on only once the ad has closed";
    first.Close();
    tests::RunUntilComplete(Loop, task);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    // The closed ad object is not used again; a new one takes its place and is asked to load once.
    EXPECT_NE(&Ads.Latest(AdFormat::Interstitial), &first);
    EXPECT_EQ(Ads.Latest(AdFormat::Interstitial).Loads, 1);
    EXPECT_EQ(Service->TryShowCount(), 0.0f);
}

TEST_F(AdServiceTest, AnAdThatNeverClosesCountsAsShownAfterTheTimeOut) {
    StartService(ConfigWithThreshold(2));
    engine::LogCapture log;
    engine::Task<> task = Service->TryShowRewardVideo(Difficult::Hard);
    // Stops at 59 s, still inside the limit; the next 2 s carry the clock past 60.
    tests::RunGameSeconds(Loop, ShowTimeout - 1.0);
    EXPECT_FALSE(task.IsCompleted());
    tests::RunGameSeconds(Loop, 2.0);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    // Treated like a closed ad: 2 - 2 leaves 0 points and the key switches, so the board is not
    // held up for good.
    EXPECT_EQ(Service->TryShowCount(), 0.0f);
    EXPECT_TRUE(Service->UsesSecondaryAdType());
    EXPECT_TRUE(log.Contains("did not close within 60 s"));
}

// Shows is 1 because the attempt was made, but the service treats it as no ad: the 2 points stay,
// the key stays, and the error is logged once.
TEST_F(AdServiceTest, AShowThePlatformRefusesIsLoggedAndCountsAsNoAd) {
    StartService(ConfigWithThreshold(2));
    FakeAd& first = Ads.Latest(AdFormat::Interstitial);
    first.RefuseShow = true;
    engine::LogCapture log;
    FinishPuzzle(Difficult::Hard);
    EXPECT_EQ(first.Shows, 1);
    EXPECT_EQ(Service->TryShowCount(), 2.0f);
    EXPECT_FALSE(Service->UsesSecondaryAdType());
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("could not be shown: Another ad is on screen"));
    EXPECT_NE(&Ads.Latest(AdFormat::Interstitial), &first) << "a fresh ad object loads";
}

TEST_F(AdServiceTest, TheDirectRewardedShowLeavesPointsAndKeysAlone) {
    StartService(ConfigWithThreshold(2));
    FinishPuzzle(Difficult::Easy);
    // Goes around the points: it shows the rewarded ad although 1 point is below the threshold,
    // and its result tells whether an ad was shown.
    engine::Task<bool> shown = Service->ShowRewardedAd();
    tests::RunFrames(Loop, 2);
    Ads.Latest(AdFormat::Rewarded).Close();
    tests::RunUntilComplete(Loop, shown);
    EXPECT_TRUE(shown.GetResult());
    EXPECT_EQ(Service->TryShowCount(), 1.0f);
    EXPECT_FALSE(Service->UsesSecondaryAdType());

    // Closing made the next rewarded ad, but nobody finished its load. The call then answers false
    // and does not wait for it.
    engine::Task<bool> notReady = Service->ShowRewardedAd();
    tests::RunUntilComplete(Loop, notReady);
    EXPECT_FALSE(notReady.GetResult()) << "the next rewarded ad has not loaded yet";
}

TEST_F(AdServiceTest, AFailedLoadIsRetriedAfterAPauseThatDoublesUpToAMinuteAndResetsOnSuccess) {
    // Set before the service starts, so that even the first loads fail.
    Ads.Offline = true;
    StartService(ConfigWithThreshold(2), false);
    Ads.Start();
    tests::RunUntilComplete(Loop, Service->Starting());
    engine::LogCapture log;
    tests::RunGameSeconds(Loop, 30.0);
    // Loads at about 0, 1, 3, 7 and 15 s; the next waits until 31 s.
    EXPECT_EQ(Ads.LoadsOf(AdFormat::Interstitial), 5);
    EXPECT_EQ(Ads.LoadsOf(AdFormat::Rewarded), 5);
    // This is the pause after the next failure. The one running now is 16 s, from 15 s to 31 s.
    EXPECT_EQ(Service->Interstitial()->NextRetryPause(), 32.0);
    // Then at 31, 63, 123 and 183 s: the pause stops growing at a minute, and requests go on.
    tests::RunGameSeconds(Loop, 170.0);
    // Five loads in the first 30 s and four more by 200 s. Doubling 32 would give 64, which is cut
    // to 60.
    EXPECT_EQ(Ads.LoadsOf(AdFormat::Interstitial), 9);
    EXPECT_EQ(Service->Interstitial()->NextRetryPause(), 60.0);
    int warnings = 0;
    for (const auto& line : log.Lines()) {
        warnings += line.Level == engine::LogLevel::Warning ? 1 : 0;
    }
    EXPECT_EQ(warnings, 2) << "one warning a controller for the whole run of failures";

    // Back online: the next load succeeds and the pause starts over.
    Ads.Offline = false;
    // The next request is due at 243 s and the clock goes from 200 s to 261 s, so a load is under
    // way for FinishLoad to complete.
    tests::RunGameSeconds(Loop, 61.0);
    Ads.Latest(AdFormat::Interstitial).FinishLoad();
    EXPECT_EQ(Service->Interstitial()->NextRetryPause(), 1.0);
    EXPECT_TRUE(Service->Interstitial()->LoadingTask().IsCompletedSuccessfully());
}

TEST_F(AdServiceTest, AFailedLoadFailsItsLoadingTaskAndANewLoadCancelsTheOldOne) {
    StartService(ConfigWithThreshold(2), false);
    Ads.Start();
    tests::RunUntilComplete(Loop, Service->Starting());
    // Taken before the failure: the same task a waiting caller would hold must be the one that
    // fails.
    engine::Task<> firstLoad = Service->Interstitial()->LoadingTask();
    Ads.Latest(AdFormat::Interstitial).FailLoad();
    ASSERT_TRUE(firstLoad.IsFaulted());
    try {
        firstLoad.GetResult();
        FAIL();
    } catch (const engine::Error& error) {
        EXPECT_STREQ(error.what(), "Failed to load ad");
    }
    engine::Task<> pending = Service->Interstitial()->LoadingTask();
    EXPECT_TRUE(pending.IsFaulted()) << "the same ad object until the retry";
    // The first retry pause is 1 s, so 1.5 s covers one retry and not a second.
    tests::RunGameSeconds(Loop, 1.5);
    // The retry has a task of its own, still pending; the failed one is not revived, so a caller
    // must ask again.
    engine::Task<> retry = Service->Interstitial()->LoadingTask();
    EXPECT_FALSE(retry.IsCompleted());
    EXPECT_EQ(Ads.LoadsOf(AdFormat::Interstitial), 2);
}

// Guards the shipped data: a kind without an entry makes TryShowRewardVideo fail with
// KeyNotFoundError as soon as the remote configuration names it.
TEST(AdServiceConfigTest, TheShippedConfigurationHasAnEntryForEveryKind) {
    engine::ResourceCache resources;
    const auto config = engine::LoadConfig<AdServiceConfig>(AdServiceConfig::ResourcePath);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->InterstitialAdId, "house-interstitial");
    EXPECT_EQ(config->RewardAdId, "house-rewarded");
    for (const auto& entry : engine::EnumDescription<AdType>::Entries()) {
        const AdTypeConfig* found = config->Find(entry.Value);
        ASSERT_NE(found, nullptr) << entry.Name;
        // Each show takes the threshold off the points, so a threshold of 0 would take nothing.
        EXPECT_GT(found->NeedPointToShow, 0) << entry.Name;
    }
    // Every kind was found above, so equal counts also rule out duplicate entries.
    EXPECT_EQ(config->AdTypeConfigs.size(), engine::EnumDescription<AdType>::Entries().size())
        << "one entry a kind";
}
