// The advertising service's ads over the game as it starts, headless: an interstitial after a
// finished puzzle and a rewarded ad on request, each on the house ads overlay above the main menu,
// each closed by a scripted tap once its countdown is over. While an ad is up the menu hears no
// tap and the service's wait does not end. The screenshots go to the test output folder.
#include <gtest/gtest.h>

#include "app/GameHost.h"
#include "app/RewardedAdShow.h"
#include "core/di/AppKernel.h"
#include "core/localization/UiService.h"
#include "engine/input/TestInput.h"
#include "engine/render/SceneCamera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/ads/HouseAdOverlay.h"
#include "platform/ads/HouseAdsPlatform.h"
#include "services/ads/AdService.h"
#include "tests/app/GameTestEnvironment.h"
#include "tests/platform/MemoryObjectStorage.h"
#include "tests/platform/ads/HouseAdFixture.h"
#include "tests/support/FramePixels.h"
#include "tests/support/TestLoop.h"

using namespace tessera;

namespace {

constexpr int Width = 1280;
constexpr int Height = 720;
const std::string Bucket = "game";

class AdsOverGameTest : public tests::GameHostFixture {
protected:
    AdsOverGameTest() {
        Store.Put(Bucket, "config/house-ads.json", tests::TwoUnitCatalogue);
        Store.Put(Bucket, "Nature/n1.jpg", tests::MakeLandscapeJpeg(1600, 900));
        Store.Put(Bucket, "City/c1.jpg", tests::MakeLandscapeJpeg(900, 900));
    }

    tests::MemoryObjectStorage Store;
};

}  // namespace

TEST_F(AdsOverGameTest, AnInterstitialAfterAPuzzleAndARewardedAdOnRequestShowAboveTheMenuUntilClosed) {
    app::GameHost host(HeadlessOptions(Width, Height));
    host.Boot();
    host.Loop().RunFrame();
    core::DiContainer& container = core::AppKernel::Kernel()->Container();
    auto* ui = container.Resolve<core::UiService>();
    ASSERT_NE(ui, nullptr);
    auto storage = tests::StorageOver(Store, Bucket);
    platform::HouseAdOverlay& overlay = platform::HouseAdOverlay::Create(host.GameScene(), ui->UiCamera());
    platform::HouseAdsPlatform ads(*storage, overlay,
                                   platform::HouseAdsSettings{Bucket, "config/house-ads.json"});
    services::AdServiceConfig config{
        "house-interstitial",
        "house-rewarded",
        {{services::AdType::Interstitial2, 2, services::AdBlockType::Interstitial}}};
    services::AdService service(config, ads, 60.0);
    container.ResolveAll(service);

    tests::RunLimit limit;
    limit.WaitForWorkers = true;
    tests::RunUntilComplete(host.Loop(), service.Starting(), limit);
    ASSERT_NE(service.Interstitial(), nullptr);
    tests::RunUntil(
        host.Loop(),
        [&] {
            return service.Interstitial()->LoadingTask().IsCompleted() &&
                   service.Rewarded()->LoadingTask().IsCompleted();
        },
        limit);
    ASSERT_TRUE(service.Interstitial()->LoadingTask().IsCompletedSuccessfully());
    ASSERT_TRUE(service.Rewarded()->LoadingTask().IsCompletedSuccessfully());

    engine::TestInput touch(host.GameInput(), engine::TestInput::Route::Direct);
    const engine::Camera& camera = ui->UiCamera()->Camera();
    const engine::Vector2 play{Width * 0.5f, Height * 0.42f};

    // A finished Hard puzzle reaches the threshold: the interstitial comes up and the wait goes on.
    engine::Task<> finished = service.TryShowRewardVideo(puzzle::Difficult::Hard);
    touch.RunFrames(3);
    ASSERT_TRUE(overlay.IsPresenting());
    tests::FramePixels::Read(host.Device()).Save("ad-interstitial-over-game.png");
    touch.Tap(play);
    touch.RunFrames(2);
    EXPECT_EQ(AnalyticsCount("MainMenuPlayClick"), 0) << "the menu under the ad hears nothing";
    touch.RunFrames(4 * 60);
    EXPECT_FALSE(finished.IsCompleted()) << "the puzzle's completion waits for the close";
    touch.Tap(OnScreen(camera, overlay.CloseButton().Object().GetComponent<engine::Image>()->Rect()));
    tests::RunUntilComplete(host.Loop(), finished, limit);
    EXPECT_TRUE(finished.IsCompletedSuccessfully());
    EXPECT_EQ(service.TryShowCount(), 0.0f);
    EXPECT_TRUE(service.ShowAdRecently());
    EXPECT_TRUE(service.UsesSecondaryAdType()) << "a shown ad switches the key";

    // The energy screen's offer, as the game hands it to the screen: a rewarded ad straight away,
    // the points left alone.
    app::RewardedAdShow offer(service);
    engine::Task<bool> rewarded = offer.ShowRewardedAd();
    touch.RunFrames(3);
    ASSERT_TRUE(overlay.IsPresenting());
    tests::FramePixels::Read(host.Device()).Save("ad-rewarded-over-game.png");
    touch.RunFrames(6 * 60);
    touch.Tap(OnScreen(camera, overlay.CloseButton().Object().GetComponent<engine::Image>()->Rect()));
    tests::RunUntilComplete(host.Loop(), rewarded, limit);
    ASSERT_TRUE(rewarded.IsCompletedSuccessfully());
    EXPECT_TRUE(rewarded.GetResult());
    EXPECT_TRUE(service.UsesSecondaryAdType()) << "the direct show leaves the key alone";
    EXPECT_EQ(service.TryShowCount(), 0.0f);

    touch.Tap(play);
    touch.RunFrames(2);
    EXPECT_EQ(AnalyticsCount("MainMenuPlayClick"), 1) << "taps reach the menu again";
    host.Loop().Workers().WaitIdle();
}
