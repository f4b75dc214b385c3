// A house ad over the game as it starts: the overlay on the interface camera above the main menu,
// headless, with scripted taps. While it is up the menu hears no tap; once closed it does again.
// The screenshot goes to the test output folder.
#include <gtest/gtest.h>

#include "app/GameHost.h"
#include "core/di/AppKernel.h"
#include "core/localization/UiService.h"
#include "engine/input/TestInput.h"
#include "engine/render/SceneCamera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/ads/HouseAdOverlay.h"
#include "tests/app/GameTestEnvironment.h"
#include "tests/platform/ads/HouseAdFixture.h"
#include "tests/support/FramePixels.h"

using namespace tessera;

namespace {

constexpr int Width = 1280;
constexpr int Height = 720;

class HouseAdOverMenuTest : public tests::GameHostFixture {};

}  // namespace

TEST_F(HouseAdOverMenuTest, AnAdCoversTheMainMenuAndTakesItsTapsUntilClosed) {
    app::GameHost host(HeadlessOptions(Width, Height));
    host.Boot();
    host.Loop().RunFrame();
    auto* ui = core::AppKernel::Kernel()->Container().Resolve<core::UiService>();
    ASSERT_NE(ui, nullptr);
    platform::HouseAdOverlay& overlay = platform::HouseAdOverlay::Create(host.GameScene(), ui->UiCamera());

    const auto picture =
        std::make_shared<const platform::HouseAdPicture>(platform::HouseAdPicture::Decode(tests::MakeLandscapeJpeg(1600, 900)));
    platform::HouseAdContent ad{platform::AdFormat::Interstitial, "landscapes", {{{"en", "Mountains at sunset"}}},
                                {{{"en", "Piece together the peaks and dunes of Landscapes"}}}, "", 2.0f, picture};
    bool closed = false;
    overlay.Present(ad, [&closed] { closed = true; });
    host.Loop().RunFrame();
    host.Loop().RunFrame();
    tests::FramePixels::Read(host.Device()).Save("house-ad-over-menu.png");

    // The play button sits just below the centre of the menu; the ad covers it.
    engine::TestInput touch(host.GameInput(), engine::TestInput::Route::Direct);
    const engine::Vector2 play{Width * 0.5f, Height * 0.42f};
    touch.Tap(play);
    touch.RunFrames(2);
    EXPECT_EQ(AnalyticsCount("MainMenuPlayClick"), 0) << "the menu under the ad hears nothing";

    touch.RunFrames(2 * 60);
    const engine::Camera& camera = ui->UiCamera()->Camera();
    touch.Tap(OnScreen(camera, overlay.CloseButton().Object().GetComponent<engine::Image>()->Rect()));
    touch.RunFrames(1);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(host.GameInput().Captured());

    touch.Tap(play);
    touch.RunFrames(2);
    EXPECT_EQ(AnalyticsCount("MainMenuPlayClick"), 1) << "taps reach the menu again";
}
