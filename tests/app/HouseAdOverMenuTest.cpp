// A house ad over the game as it starts: the overlay on the interface camera above the main menu,
// headless, with scripted taps. While it is up the menu hears no tap; once closed it does again.
// The screenshot goes to the test output folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/GameHost.h"
#include "core/di/AppKernel.h"
#include "core/localization/UiService.h"
#include "engine/input/TestInput.h"
#include "engine/render/SceneCamera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "platform/ads/HouseAdOverlay.h"
#include "platform/analytics/Analytics.h"
#include "tests/platform/ads/HouseAdFixture.h"
#include "tests/support/FramePixels.h"
#include "tests/support/ScratchDataDirectory.h"

using namespace tessera;

namespace {

constexpr int Width = 1280;
constexpr int Height = 720;

class HouseAdOverMenuTest : public testing::Test {
protected:
    void SetUp() override { platform::Analytics::SetService(nullptr); }
    void TearDown() override { platform::Analytics::SetService(nullptr); }

    static app::CommandLine Options() {
        app::CommandLine options;
        options.Headless = true;
        options.Width = Width;
        options.Height = Height;
        options.FixedStep = 1.0f / 60.0f;
        return options;
    }

    int PlayClicks() const {
        std::ifstream in(_data.Path() / "analytics.jsonl");
        int clicks = 0;
        for (std::string line; std::getline(in, line);) {
            clicks += line.find("\"event\":\"MainMenuPlayClick\"") != std::string::npos;
        }
        return clicks;
    }

    static engine::Vector2 Centre(const engine::RectTransform& rect, const engine::Camera& camera) {
        const engine::Rect& r = rect.GetRect();
        const engine::Vector3 local(r.X + r.Width * 0.5f, r.Y + r.Height * 0.5f, 0.0f);
        return engine::RectTransformUtility::WorldToScreenPoint(&camera, rect.GetTransform().TransformPoint(local));
    }

    tests::ScratchDataDirectory _data;
};

}  // namespace

TEST_F(HouseAdOverMenuTest, AnAdCoversTheMainMenuAndTakesItsTapsUntilClosed) {
    app::GameHost host(Options());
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
    EXPECT_EQ(PlayClicks(), 0) << "the menu under the ad hears nothing";

    touch.RunFrames(2 * 60);
    const engine::Camera& camera = ui->UiCamera()->Camera();
    touch.Tap(Centre(overlay.CloseButton().Object().GetComponent<engine::Image>()->Rect(), camera));
    touch.RunFrames(1);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(host.GameInput().Captured());

    touch.Tap(play);
    touch.RunFrames(2);
    EXPECT_EQ(PlayClicks(), 1) << "taps reach the menu again";
}
