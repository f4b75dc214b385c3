// The house ads platform against a store in memory: loading, rotation, showing through the
// presenter, failures offline and with bad content, and notices that always come later, on the
// main thread, and only to an ad somebody still holds.
#include <gtest/gtest.h>

#include "platform/ads/HouseAd.h"
#include "platform/ads/HouseAdsPlatform.h"
#include "tests/platform/MemoryObjectStorage.h"
#include "tests/support/TestLoop.h"
#include "tests/platform/ads/HouseAdFixture.h"

using namespace tessera;
using namespace tessera::platform;
using namespace tessera::tests;

namespace {

// The fixture stores the catalogue under this bucket and key and points the platform's settings at
// the same pair. The DocumentNotJson case below repeats the key as a literal, so changing it here
// means changing it there too.
const std::string Bucket = "game";
const std::string Key = "config/house-ads.json";

// Each test gets a fresh store, loop and platform, so request counts and the place in the rotation
// start from the beginning. Members are built in declared order and Platform's initializer
// dereferences Storage, so Storage has to stay above it.
class HouseAdsPlatformTest : public testing::Test {
protected:
    // The body runs after the members are built, so the platform is created over an empty store
    // and the catalogue has to be read later, by a load. The two pictures differ in size, 64 by 48
    // and 32 by 32, so that a decoded picture can be told from the other.
    HouseAdsPlatformTest() {
        Store.Put(Bucket, Key, TwoUnitCatalogue);
        Store.Put(Bucket, "Nature/n1.jpg", MakeHouseAdJpeg(64, 48));
        Store.Put(Bucket, "City/c1.jpg", MakeHouseAdJpeg(32, 32, 20));
    }

    // Gives back an ad whose load has already been noticed. The counter is local and ends with the
    // call, so a test that follows the ad further makes its own AdNotices and starts counting from
    // zero.
    std::shared_ptr<IPlatformAd> LoadedAd(AdFormat format, const std::string& unit) {
        auto ad = Platform.CreateAd(format, unit);
        AdNotices notices(*ad);
        ad->Load(AdRequest{});
        RunUntil(Loop, [&] { return notices.Any() > 0; });
        EXPECT_TRUE(notices.Any() > 0);
        EXPECT_EQ(notices.Loaded, 1) << notices.LastError.Message;
        return ad;
    }

    // Loads and waits for the one notice.
    AdNoticeCounts LoadOnce(IPlatformAd& ad) {
        // Unlike LoadedAd this accepts either outcome and leaves the judgement to the caller. The
        // return type is the plain counts, so the result is a copy of how things stood when the
        // wait ended.
        AdNotices notices(ad);
        ad.Load(AdRequest{});
        RunUntil(Loop, [&] { return notices.Any() > 0; });
        EXPECT_TRUE(notices.Any() > 0);
        return notices;
    }

    // The store outlives the loop, whose workers may still be reading it when a test ends.
    MemoryObjectStorage Store;
    std::unique_ptr<ObjectStorageConfigurator> Storage = StorageOver(Store, Bucket);
    engine::MainLoop Loop{FixedSteps()};
    RecordingPresenter Presenter;
    HouseAdsPlatform Platform{*Storage, Presenter, HouseAdsSettings{Bucket, Key}};
};

}  // namespace

TEST_F(HouseAdsPlatformTest, InitializationCompletesInALaterFrame) {
    std::optional<AdsInitializationStatus> status;
    // The callback writes into an optional, so a callback that has not run yet can be told from
    // one that reported Ready as false.
    Platform.Initialize([&](const AdsInitializationStatus& s) { status = s; });
    EXPECT_FALSE(status) << "not inside the call";
    Loop.RunFrame();
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->Ready);
}

TEST_F(HouseAdsPlatformTest, LoadsTheUnitsCreativeWithItsDecodedPicture) {
    auto ad = Platform.CreateAd(AdFormat::Interstitial, "house-interstitial");
    AdNotices notices(*ad);
    ad->Load(AdRequest{});
    // No frame has run since Load, so a notice here could only have been raised from inside the
    // call itself.
    EXPECT_EQ(notices.Any(), 0) << "never in the frame of the call";
    RunUntil(Loop, [&] { return notices.Any() > 0; });
    ASSERT_TRUE(notices.Any() > 0);
    ASSERT_EQ(notices.Loaded, 1) << notices.LastError.Message;
    EXPECT_TRUE(ad->IsLoaded());

    // The interface has no access to the creative, hence the cast. A cast to a reference throws
    // when the platform returned some other kind of ad, which fails the test instead of reading
    // through a null pointer.
    const auto& content = dynamic_cast<HouseAd&>(*ad).Content();
    ASSERT_TRUE(content);
    EXPECT_EQ(content->Title.In("en"), "Flowers and ladybirds");
    EXPECT_EQ(content->Title.In("de"), "Blumen und Marienkäfer");
    EXPECT_EQ(content->Title.In("ja"), "Flowers and ladybirds") << "English where the language is missing";
    EXPECT_EQ(content->Link, "https://example.org/nature");
    EXPECT_FLOAT_EQ(content->CloseAfterSeconds, 3.0f);
    ASSERT_TRUE(content->Picture);
    EXPECT_EQ(content->Picture->Width, 64);
    EXPECT_EQ(content->Picture->Height, 48);
    EXPECT_EQ(content->Picture->Rgba.size(), 64u * 48u * 4u);
    // JPEG is lossy, so the first red value may lie anywhere from 194 to 206. The format carries
    // no alpha, so the fourth byte is filled in by the decoding and has to be exactly 255.
    EXPECT_NEAR(content->Picture->Rgba[0], 200, 6);
    EXPECT_EQ(content->Picture->Rgba[3], 255);
}

// Every round creates a new ad, so the place in the rotation must be kept outside the ad objects.
// Two creatives and three loads show the wrap back to the first. The list called titles holds
// creative ids.
TEST_F(HouseAdsPlatformTest, AUnitRotatesThroughItsCreatives) {
    std::vector<std::string> titles;
    for (int i = 0; i < 3; ++i) {
        auto ad = LoadedAd(AdFormat::Interstitial, "house-interstitial");
        titles.push_back(dynamic_cast<HouseAd&>(*ad).Content()->CreativeId);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"nature", "city", "nature"}));
    // Four requests in all: the catalogue is kept after the first load, while the picture of
    // "nature" is read again when its turn comes round.
    EXPECT_EQ(Store.Requests, 1 + 3) << "the document once, a picture per load";
}

TEST_F(HouseAdsPlatformTest, ShowingHandsTheAdToThePresenterAndClosingIsNoticedLater) {
    auto ad = LoadedAd(AdFormat::Rewarded, "house-rewarded");
    // Made after the load has been noticed, so the final Any() of 1 counts the closing alone.
    AdNotices notices(*ad);
    ad->Show();
    ASSERT_EQ(Presenter.Shown.size(), 1u);
    EXPECT_EQ(Presenter.Shown[0].Format, AdFormat::Rewarded);
    EXPECT_EQ(Presenter.Shown[0].Title.In("en"), "Streets at night");
    // The ad counts as used from the moment it is shown, before the presenter has closed it.
    EXPECT_FALSE(ad->IsLoaded()) << "an ad shows once";

    Presenter.Close();
    // The presenter has reported the closing, but the notice has to wait for the next frame.
    EXPECT_EQ(notices.Closed, 0);
    Loop.RunFrame();
    EXPECT_EQ(notices.Closed, 1);
    EXPECT_EQ(notices.Any(), 1);
}

TEST_F(HouseAdsPlatformTest, OfflineLoadsFailWithANetworkErrorAndTheNextLoadAsksAgain) {
    Store.Offline = true;
    auto first = Platform.CreateAd(AdFormat::Interstitial, "house-interstitial");
    const AdNoticeCounts failed = LoadOnce(*first);
    EXPECT_EQ(failed.FailedToLoad, 1);
    EXPECT_EQ(failed.LastError.Code, AdErrorCode::NetworkError);
    EXPECT_NE(failed.LastError.Message.find(Key), std::string::npos) << failed.LastError.Message;
    EXPECT_FALSE(first->IsLoaded());

    Store.Offline = false;
    auto second = Platform.CreateAd(AdFormat::Interstitial, "house-interstitial");
    EXPECT_EQ(LoadOnce(*second).Loaded, 1);
    // The failed read of the catalogue is one request. The second load needs two more, because a
    // failure is not remembered: it reads the catalogue again and then its picture.
    EXPECT_EQ(Store.Requests, 1 + 2);
}

// One row of the table below: the ad that is asked for, the stored object that is spoilt first, if
// there is one, and the error code expected.
struct LoadFailure {
    const char* Name;
    AdFormat Format;
    const char* Unit;
    const char* BrokenObject;  // replaced by bytes that are no JPEG; null: none
    AdErrorCode Code;
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class HouseAdLoadFailureTest : public HouseAdsPlatformTest, public testing::WithParamInterface<LoadFailure> {};

TEST_P(HouseAdLoadFailureTest, FailsToLoadWithTheReason) {
    const LoadFailure& c = GetParam();
    if (c.BrokenObject != nullptr) {
        // The same text serves both broken cases, being neither a JPEG nor JSON. It replaces the
        // object before the first load, so no good copy can have been kept by the platform.
        Store.Put(Bucket, c.BrokenObject, "not a picture");
    }
    auto ad = Platform.CreateAd(c.Format, c.Unit);
    const AdNoticeCounts notices = LoadOnce(*ad);
    EXPECT_EQ(notices.FailedToLoad, 1);
    EXPECT_EQ(notices.LastError.Code, c.Code) << notices.LastError.Message;
    EXPECT_FALSE(ad->IsLoaded());
}

// The first two rows ask for something the catalogue does not offer, an unknown unit or a known
// one in the wrong format, and count as a bad request. The last two find bad content and count as
// internal. The names become part of the test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, HouseAdLoadFailureTest,
    testing::Values(LoadFailure{"UnknownUnit", AdFormat::Interstitial, "house-banner", nullptr,
                                AdErrorCode::InvalidRequest},
                    LoadFailure{"UnitOfTheOtherFormat", AdFormat::Rewarded, "house-interstitial", nullptr,
                                AdErrorCode::InvalidRequest},
                    LoadFailure{"PictureNotAJpeg", AdFormat::Rewarded, "house-rewarded", "City/c1.jpg",
                                AdErrorCode::Internal},
                    LoadFailure{"DocumentNotJson", AdFormat::Rewarded, "house-rewarded", "config/house-ads.json",
                                AdErrorCode::Internal}),
    [](const testing::TestParamInfo<LoadFailure>& testCase) { return testCase.param.Name; });

TEST_F(HouseAdsPlatformTest, ShowingWhatCanNotBeShownFailsToShowLater) {
    auto notLoaded = Platform.CreateAd(AdFormat::Interstitial, "house-interstitial");
    AdNotices early(*notLoaded);
    notLoaded->Show();
    EXPECT_EQ(early.Any(), 0);
    Loop.RunFrame();
    EXPECT_EQ(early.FailedToShow, 1);
    EXPECT_EQ(early.LastError.Code, AdErrorCode::NotReady);

    auto first = LoadedAd(AdFormat::Interstitial, "house-interstitial");
    auto second = LoadedAd(AdFormat::Interstitial, "house-interstitial");
    // The first ad is left open in the presenter for the rest of the test, which is what makes the
    // second show collide.
    first->Show();
    AdNotices busy(*second);
    second->Show();
    Loop.RunFrame();
    EXPECT_EQ(busy.FailedToShow, 1);
    EXPECT_EQ(busy.LastError.Code, AdErrorCode::AlreadyShowing);
    // A refused show does not use the ad up, unlike a successful one, after which IsLoaded is
    // false.
    EXPECT_TRUE(second->IsLoaded()) << "still there for a later show";
    EXPECT_EQ(Presenter.Shown.size(), 1u);
}

TEST_F(HouseAdsPlatformTest, ASecondLoadOfTheSameAdFails) {
    auto ad = LoadedAd(AdFormat::Interstitial, "house-interstitial");
    // An ad object is good for one load. The repeated call still answers with a notice, so a
    // caller waiting for one is not left hanging.
    const AdNoticeCounts again = LoadOnce(*ad);
    EXPECT_EQ(again.FailedToLoad, 1);
    EXPECT_EQ(again.LastError.Code, AdErrorCode::InvalidRequest);
}

TEST_F(HouseAdsPlatformTest, AListenerMayDropTheAdInsideItsOwnNotice) {
    // As the advertising controllers do: a failed load replaces the ad object at once.
    Store.Offline = true;
    std::shared_ptr<IPlatformAd> ad = Platform.CreateAd(AdFormat::Interstitial, "house-interstitial");
    int failures = 0;
    ad->EventFailedToLoad.Add([&](const AdError&) {
        ++failures;
        // This assignment drops the test's reference to the ad whose event is just calling this
        // listener. The ad and its list of listeners must outlive the notice by some other
        // reference. The replacement is not loaded, so the count stays at one.
        ad = Platform.CreateAd(AdFormat::Interstitial, "house-interstitial");
    });
    ad->Load(AdRequest{});
    RunUntil(Loop, [&] { return failures > 0; });
    ASSERT_TRUE(failures > 0);
    EXPECT_EQ(failures, 1);
    EXPECT_NE(ad, nullptr);
}

TEST_F(HouseAdsPlatformTest, AnAdNobodyHoldsRaisesNothing) {
    int notices = 0;
    {
        auto ad = Platform.CreateAd(AdFormat::Interstitial, "house-interstitial");
        ad->EventLoaded.Add([&] { ++notices; });
        ad->EventFailedToLoad.Add([&](const AdError&) { ++notices; });
        // The load is started and the only reference the test has goes away at the closing brace,
        // with the work still under way.
        ad->Load(AdRequest{});
    }
    for (int i = 0; i < 30; ++i) {
        Loop.RunFrame();
    }
    // The frames above let the load move through its steps. Waiting for the workers and running
    // one more frame then brings in anything the last of them handed back, so a late notice would
    // be counted before the check.
    Loop.Workers().WaitIdle();
    Loop.RunFrame();
    EXPECT_EQ(notices, 0);
}

TEST_F(HouseAdsPlatformTest, LoadsUnderWayShareOneReadOfTheDocument) {
    auto interstitial = Platform.CreateAd(AdFormat::Interstitial, "house-interstitial");
    auto rewarded = Platform.CreateAd(AdFormat::Rewarded, "house-rewarded");
    AdNotices a(*interstitial);
    AdNotices b(*rewarded);
    interstitial->Load(AdRequest{});
    // No frame has run since the first Load, so this one arrives while the catalogue is still
    // being fetched and has to join that read.
    rewarded->Load(AdRequest{});
    RunUntil(Loop, [&] { return a.Any() > 0 && b.Any() > 0; });
    ASSERT_TRUE(a.Any() > 0 && b.Any() > 0);
    EXPECT_EQ(a.Loaded + b.Loaded, 2);
    // One catalogue and two pictures make three requests; a separate read of the catalogue for
    // each ad would make four.
    EXPECT_EQ(Store.Requests, 1 + 2);
}
