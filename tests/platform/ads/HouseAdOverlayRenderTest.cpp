// House ads on screen: the platform loads a creative from a store in memory and the overlay shows
// it over a game screen, headless, driven by scripted taps through SDL's queue, the window's poll,
// Input and the event system. Screenshots go to the test output folder.
#include <gtest/gtest.h>


#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/TestInput.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneCamera.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Window.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/CanvasRaycasters.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "platform/ads/HouseAdOverlay.h"
#include "platform/ads/HouseAdsPlatform.h"
#include "tests/platform/MemoryObjectStorage.h"
#include "tests/platform/ads/HouseAdFixture.h"
#include "tests/support/FramePixels.h"
#include "tests/support/TestLoop.h"

using namespace tessera;
using namespace tessera::engine;
using namespace tessera::platform;
using tessera::tests::AdNotices;

namespace {

constexpr int Width = 1280;
constexpr int Height = 720;
const std::string Bucket = "game";
// Red 0.85 is about 217 of 255, the value the interstitial test looks for once the ad is gone.
const Color GameColor{0.85f, 0.75f, 0.30f, 1.0f};

// Each unit has a single creative, so the format decides which ad comes up. Their waits differ, 3
// s and 2 s, so the countdown shows whose setting was used.
constexpr const char* Catalogue = R"({
  "Creatives": [
    {"Id": "evening", "Title": "Evenings in the hills", "Text": "Twelve new landscapes to piece together",
     "Picture": "Landscapes/evening.jpg", "CloseAfterSeconds": 3},
    {"Id": "evening-link", "Title": {"en": "More puzzles from the makers", "de": "Mehr Puzzles der Macher"},
     "Text": {"en": "Tap the picture to have a look", "de": "Tippe auf das Bild, um es anzusehen"},
     "Picture": "Landscapes/evening.jpg", "Link": "https://example.org/more", "CloseAfterSeconds": 2}
  ],
  "Units": [
    {"Id": "house-interstitial", "Format": "Interstitial", "Creatives": ["evening"]},
    {"Id": "house-rewarded", "Format": "Rewarded", "Creatives": ["evening-link"]}
  ]
})";

class HouseAdOverlayRenderTest : public testing::Test {
protected:
    HouseAdOverlayRenderTest() {
        _scene.Attach(_loop);
        SceneObject& cameraObject = _scene.CreateObject("UICamera");
        // The camera draws only the "UI" layer, so objects left on another layer would be missing
        // from the picture.
        cameraObject.SetLayer("UI");
        _camera = &cameraObject.AddComponent<SceneCamera>();
        _camera->SetCullingLayers({"UI"});
        AddCanvasRaycasters(_events);
        BuildGameScreen();
        _overlay = &HouseAdOverlay::Create(_scene, _camera);
        // Links are recorded and no browser is opened; true reports the link as opened.
        _overlay->OpenLink = [this](const std::string& url) {
            Opened.push_back(url);
            return true;
        };
        _platform = std::make_unique<HouseAdsPlatform>(*_storage, *_overlay,
                                                       HouseAdsSettings{Bucket, "config/house-ads.json"});
        _store.Put(Bucket, "config/house-ads.json", Catalogue);
        _store.Put(Bucket, "Landscapes/evening.jpg", tests::MakeLandscapeJpeg(960, 540));
        // One frame up front, so there are pixels to read before a test does anything.
        Frame();
    }

    // The screen under the ad: a canvas with one button over all of it.
    void BuildGameScreen() {
        SceneObject& canvasObject = _scene.CreateObject("GameCanvas");
        canvasObject.SetLayer("UI");
        auto& canvas = canvasObject.AddComponent<Canvas>();
        canvasObject.AddComponent<GraphicRaycaster>();
        canvas.SetWorldCamera(_camera);
        SceneObject& buttonObject = _scene.CreateObject("GameButton", &canvasObject.GetTransform());
        buttonObject.SetLayer("UI");
        auto& rect = buttonObject.AddComponent<RectTransform>();
        // Anchors in opposite corners with no size delta stretch the button over the whole canvas,
        // so a tap that gets past the ad is counted wherever it lands.
        rect.SetAnchors({0, 0}, {1, 1});
        rect.SetSizeDelta({0, 0});
        auto& image = buttonObject.AddComponent<Image>();
        auto& button = buttonObject.AddComponent<Button>();
        button.SetTargetGraphic(&image);
        ColorBlock colors;
        // One colour for all three states, so the pixel checks do not depend on where the pointer
        // was left.
        colors.NormalColor = colors.HighlightedColor = colors.PressedColor = GameColor;
        button.SetColors(colors);
        button.EventClick.Add([this] { ++GameClicks; });
    }

    // Loads an ad, waits for its first notice and shows it. Any notice ends the wait, so a failed
    // load stops here with its message and does not go on running frames. The caller gets the ad
    // to keep, and can attach its own counter, which starts from zero.
    std::shared_ptr<IPlatformAd> LoadAndShow(AdFormat format, const std::string& unit) {
        auto ad = _platform->CreateAd(format, unit);
        AdNotices notices(*ad);
        ad->Load(AdRequest{});
        tests::RunUntil(_loop, [&] { return notices.Any() > 0; });
        EXPECT_TRUE(ad->IsLoaded()) << notices.LastError.Message;
        ad->Show();
        Frame();
        return ad;
    }

    // Reads the pixels back after each frame, so At and Save see the frame that has just been
    // drawn.
    void Frame() {
        _loop.RunFrame();
        _pixels = tests::FramePixels::Read(_device);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    // The tap is only queued by the first call; the frame after it lets the game handle it.
    void Tap(Vector2 at) {
        _test.Tap(at);
        Frame();
    }

    // Measured from the rect's own corner, so the pivot does not matter: X -30 and Width 100 give
    // 20. The point then goes from local to world to screen, where taps and pixels are placed.
    Vector2 Centre(const RectTransform& rect) const {
        const Rect& r = rect.GetRect();
        const Vector3 local(r.X + r.Width * 0.5f, r.Y + r.Height * 0.5f, 0.0f);
        return RectTransformUtility::WorldToScreenPoint(&_camera->Camera(), rect.GetTransform().TransformPoint(local));
    }
    tests::FramePixels::Rgba At(Vector2 screen) const { return _pixels.At(screen); }

    void Save(const std::string& name) const { _pixels.Save("house-ad-" + name + ".png"); }

    // The store outlives the loop, whose workers may still be reading it when a test ends.
    tests::MemoryObjectStorage _store;
    std::unique_ptr<ObjectStorageConfigurator> _storage = tests::StorageOver(_store, Bucket);
    // Members are built from top to bottom and destroyed the other way round. The device, the
    // input and the event system use the loop or window above them, so the order has to stay.
    MainLoop _loop{tests::FixedSteps()};
    Window _window{WindowOptions{.Width = Width, .Height = Height, .Headless = true, .VSync = false}};
    GlRenderDevice _device{_window};
    RenderSystem _renderSystem{_loop, _device, [this](int& w, int& h) {
                                   w = _window.Width();
                                   h = _window.Height();
                               }};
    Input _input{_loop, &_window};
    EventSystem _events{_loop, _input};
    TestInput _test{_input, TestInput::Route::EventQueue};
    Scene _scene;
    SceneCamera* _camera = nullptr;
    HouseAdOverlay* _overlay = nullptr;
    tests::FramePixels _pixels{0, 0, {}};

    // Declared below the storage and the scene so that it is destroyed before them, since it was
    // given the storage and the overlay to work with.
    std::unique_ptr<HouseAdsPlatform> _platform;

    int GameClicks = 0;
    std::vector<std::string> Opened;
};

}  // namespace

TEST_F(HouseAdOverlayRenderTest, AnInterstitialTakesEveryInputUntilItIsClosed) {
    const Vector2 gameSpot{40.0f, 40.0f};  // outside the ad's card, on the game's button
    Tap(gameSpot);
    ASSERT_EQ(GameClicks, 1) << "the game screen takes taps before the ad";

    auto ad = LoadAndShow(AdFormat::Interstitial, "house-interstitial");
    // Attached after loading, so it does not count the load; the test needs only Closed from it.
    AdNotices notices(*ad);
    EXPECT_EQ(_overlay->Title().GetText(), "Evenings in the hills");
    EXPECT_EQ(_overlay->SecondsLeft(), 3);
    EXPECT_EQ(_overlay->CountdownText().GetText(), "3");
    Save("interstitial-countdown");
    // The countdown runs on at rest too: a frame comes by the time its number changes.
    Frame();
    // The loop may rest between frames, but no longer than a second, or a number of the countdown
    // would be skipped.
    EXPECT_LE(_loop.Pacer().SecondsUntilNeeded(), 1.0);

    // The picture shows in the middle of the card; the game is dimmed behind.
    const auto picture = At(Centre(_overlay->PictureRect()));
    // Halfway up the landscape red is 250 - 60 * 0.5 = 220, which leaves room for JPEG loss and
    // scaling.
    EXPECT_GT(picture[0], 150) << "the warm sky, not the card";
    const auto dimmed = At(gameSpot);
    // The bare game colour has red at about 217, so a value under 60 means that the backdrop
    // covers this spot.
    EXPECT_LT(dimmed[0], 60) << "the game is behind the backdrop";

    // Tap, wheel and back are tried in turn while the ad is up. The click count must stay at the 1
    // from before the ad.
    Tap(gameSpot);
    _test.Wheel(2.0f);
    Frame();
    EXPECT_EQ(_input.ZoomDelta(), 0.0f) << "the wheel does not reach the game";
    _test.PressBack();
    Frame();
    EXPECT_FALSE(_input.BackPressed());
    EXPECT_EQ(GameClicks, 1);

    // Tapped while the countdown still runs, so this tap must do nothing.
    Tap(Centre(_overlay->CloseButton().Object().GetComponent<Image>()->Rect()));
    EXPECT_TRUE(_overlay->IsPresenting()) << "closing waits for the countdown";

    // 180 frames make the three seconds at sixty frames a second; the frames already run only add
    // to that.
    Frames(3 * 60);
    EXPECT_EQ(_overlay->SecondsLeft(), 0);
    // The number gives way to a cross once the ad may be closed.
    EXPECT_EQ(_overlay->CountdownText().GetText(), "\u2715");
    Save("interstitial-closable");

    Tap(Centre(_overlay->CloseButton().Object().GetComponent<Image>()->Rect()));
    EXPECT_FALSE(_overlay->IsPresenting());
    EXPECT_EQ(notices.Closed, 1);
    // If the input stayed captured after closing, the game would get no more taps.
    EXPECT_FALSE(_input.Captured());
    const auto uncovered = At(gameSpot);
    // 0.85 * 255 is 216.75; the tolerance of 8 allows for small differences in drawing.
    EXPECT_NEAR(uncovered[0], 217, 8) << "the game is back in view";

    Tap(gameSpot);
    EXPECT_EQ(GameClicks, 2) << "taps reach the game again";
}

TEST_F(HouseAdOverlayRenderTest, ARewardedAdInThePlayersLanguageOpensItsLinkFromThePicture) {
    // The language is German only while the ad is loaded and shown. The font library is shared by
    // the whole process, so it is set back before any check. The title is still German afterwards,
    // so a text already on screen does not follow the change.
    FontLibrary::Instance().SetLanguage("de");
    auto ad = LoadAndShow(AdFormat::Rewarded, "house-rewarded");
    FontLibrary::Instance().SetLanguage("en");
    EXPECT_EQ(_overlay->Title().GetText(), "Mehr Puzzles der Macher");
    EXPECT_EQ(_overlay->CountdownText().GetText(), "2");
    // Half a second at sixty frames a second, so the two-second countdown is still running when
    // the picture is tapped: the link does not wait for it.
    Frames(30);
    Save("rewarded");

    Tap(Centre(_overlay->PictureRect()));
    EXPECT_EQ(Opened, std::vector<std::string>{"https://example.org/more"});
    EXPECT_TRUE(_overlay->IsPresenting()) << "opening the link does not close the ad";
    // The tap on the picture must not fall through to the game's button, which lies under the
    // whole ad.
    EXPECT_EQ(GameClicks, 0);
}
