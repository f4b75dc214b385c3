// The gallery as a player sees it, with the game's own pictures from the local object storage
// (scripts/content, then the uploader, fill the bucket; README explains): the levels screen with
// its gallery button, the gallery row with a few finished pictures, one picture in the detail
// view at its own size and zoomed in by the wheel, and the credits, in English, German, Russian
// and Japanese at 1280x720. The screenshots go to the test output folder; the checks here are the
// screens reached by taps and the pictures arrived.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameHost.h"
#include "app/PuzzleApp.h"
#include "core/di/AppKernel.h"
#include "core/localization/Language.h"
#include "engine/input/TestInput.h"
#include "engine/render/SceneCamera.h"
#include "engine/runtime/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "levels/LevelService.h"
#include "menus/credits/CreditsScreen.h"
#include "menus/gallery/GalleryScreen.h"
#include "menus/gallery/MainGalleryScreen.h"
#include "menus/levels/LevelsScreen.h"
#include "menus/main/MainMenuScreen.h"
#include "platform/analytics/Analytics.h"
#include "tests/platform/analytics/RecordingAnalytics.h"
#include "tests/app/GamePictures.h"
#include "tests/platform/s3/LocalStorage.h"
#include "tests/support/FramePixels.h"
#include "tests/support/ScratchDataDirectory.h"
#include "tests/support/TestLoop.h"

using namespace tessera;

namespace {

// One run of the test: the language to store, and the tag that ends both its screenshot names and
// its test name. Tags must differ, or runs would overwrite each other's images.
struct LanguageCase {
    core::Language Language;
    const char* Tag;
};

class GalleryScreenshotsTest : public testing::TestWithParam<LanguageCase> {
protected:
    // The analytics service and the resource roots are static state that outlives a test, so the
    // roots are remembered here and the service is cleared both before and after.
    void SetUp() override {
        TESSERA_REQUIRE_LOCAL_STORAGE();
        TESSERA_REQUIRE_GAME_PICTURE("Nature/nature_01.jpg");
        platform::Analytics::SetService(nullptr);
        _roots = engine::Resources::Roots();
    }
    void TearDown() override {
        engine::Resources::SetRoots(_roots);
        platform::Analytics::SetService(nullptr);
    }

    // The middle of the rectangle in its own space, taken through world space to screen pixels by
    // the UI camera. With X = -50 and Width = 100 the local x is 0, wherever the pivot lies. The
    // transform's object must have a RectTransform, as the result is not tested for null.
    static engine::Vector2 CentreOf(app::GameHost& host, const engine::Transform& transform) {
        const auto& rect = *transform.Object().GetComponent<engine::RectTransform>();
        const engine::Rect& r = rect.GetRect();
        return engine::RectTransformUtility::WorldToScreenPoint(
            &host.Application()->GetUiService().UiCamera()->Camera(),
            rect.GetTransform().TransformPoint({r.X + r.Width * 0.5f, r.Y + r.Height * 0.5f, 0.0f}));
    }

    // Two frames follow the tap, so callers can look at the screen it opened straight away.
    static void Tap(app::GameHost& host, const engine::Transform& transform) {
        engine::TestInput touch(host.GameInput(), engine::TestInput::Route::Direct);
        touch.Tap(CentreOf(host, transform));
        touch.RunFrames(2);
    }

    // Runs two frames first, so that the image shows the state just reached and not the frame
    // drawn before it.
    static void Shoot(app::GameHost& host, const std::string& name) {
        tests::RunFrames(host.Loop(), 2);
        tests::FramePixels::Read(host.Device()).Save(name + ".png");
    }

    // Gives null when the current screen is of another type, which is how the test tells whether a
    // tap led where it should.
    template <class T>
    static T* Current(core::SceneViewModel& scene) {
        return dynamic_cast<T*>(scene.ScreenManager()->CurrentScreen());
    }

    // Pictures arrive in real time, not in game time, so the frames are spaced out: 3000 frames
    // with 2 ms pauses allow for about six seconds of pausing.
    static tests::RunLimit Patient() {
        return {.MaxFrames = 3000, .PauseBetweenFrames = std::chrono::milliseconds(2)};
    }

    // A new fixture is built for each language, so progress stored by one run is not seen by the
    // next. As a member it also outlives the host, which is local to the test body.
    tests::ScratchDataDirectory _data;
    std::vector<std::filesystem::path> _roots;
};

}  // namespace

TEST_P(GalleryScreenshotsTest, RowDetailZoomAndCredits) {
    const LanguageCase& language = GetParam();
    const std::string tag = language.Tag;
    // Has to be stored before the host boots, so that the game starts in this language.
    _data.Store().SetInt("Language", static_cast<int>(language.Language));
    app::CommandLine options;
    options.Headless = true;
    // Each frame counts as a sixtieth of a second however long it really takes.
    options.FixedStep = 1.0f / 60.0f;
    app::GameHost host(options);
    host.Boot();
    ASSERT_TRUE(host.Application()->StartUpCompleted());

    // Three pictures of the first category and one of the second finished already.
    auto& levelService = *core::AppKernel::Kernel()->Container().Resolve<levels::LevelService>();
    std::vector<levels::CategoryModel*> categories;
    for (levels::CategoryModel* category : levelService.CategoryModels()) {
        categories.push_back(category);
    }
    // Progress is set through the level models instead of by play, and before the levels screen
    // and the gallery are opened, so both are first shown with these four levels finished.
    for (int i = 0; i < 3; ++i) {
        categories[0]->OnLevelComplete(*categories[0]->Levels[static_cast<std::size_t>(i)]);
    }
    categories[1]->OnLevelComplete(*categories[1]->Levels[0]);

    core::SceneViewModel& scene = *host.Application()->SceneManager()->CurrentSceneBehaviour();
    Tap(host, *Current<menus::MainMenuScreen>(scene)->GetTransform().Find("Ready/Play"));
    auto* levelsScreen = Current<menus::LevelsScreen>(scene);
    ASSERT_NE(levelsScreen, nullptr);
    // The count is tested first because the list may still be empty, and [0] would then be out of
    // range. Only the first tile's picture is waited for; others may still be loading in this
    // shot.
    tests::RunUntil(host.Loop(), [&] { return levelsScreen->Levels().Count() > 0 && levelsScreen->Levels()[0]->HoldsPicture(); },
                    Patient());
    Shoot(host, "gallery-levels-" + tag);

    Tap(host, *levelsScreen->GetTransform().Find("Header/Buttons/Gallery"));
    auto* row = Current<menus::MainGalleryScreen>(scene);
    ASSERT_NE(row, nullptr) << "the gallery button opens the row";
    // Settled means that the row has a tile for each gallery level and that every passed tile
    // holds its picture. Tiles not yet passed are left out, so the wait does not depend on them.
    const auto rowSettled = [&] {
        if (row->Levels().Count() != static_cast<int>(row->GalleryLevels().size())) {
            return false;
        }
        for (int i = 0; i < row->Levels().Count(); ++i) {
            const auto& tile = (*row->Levels()[i]);
            if (tile.Level().IsPassed() && !tile.HoldsPicture()) {
                return false;
            }
        }
        return true;
    };
    tests::RunUntil(host.Loop(), rowSettled, Patient());
    // The wait can also end by running out of frames, so the condition is asked again to turn a
    // timeout into a failure.
    ASSERT_TRUE(rowSettled());
    Shoot(host, "gallery-row-" + tag);

    // Tile 1 has to be a finished one, which the levels completed above provide for.
    Tap(host, (*row->Levels()[1]).GetTransform());
    auto* detail = Current<menus::GalleryScreen>(scene);
    ASSERT_NE(detail, nullptr) << "a finished picture opens the detail view";
    tests::RunUntil(host.Loop(), [&] { return detail->CurrentLevel()->HoldsPicture(); }, Patient());
    ASSERT_TRUE(detail->CurrentLevel()->HoldsPicture());
    Shoot(host, "gallery-detail-" + tag);

    {
        // The wheel zooms about the pointer; a drag then moves the picture and is no tap on it.
        tests::RecordingAnalytics analytics;
        engine::TestInput mouse(host.GameInput(), engine::TestInput::Route::Direct);
        const engine::Vector2 centre = CentreOf(host, detail->CurrentLevel()->GetTransform());
        // The pointer is placed off the centre, with a frame to register it, before the wheel
        // turns, because the zoom takes its fixed point from there.
        mouse.Hover(centre + engine::Vector2(120.0f, 60.0f));
        mouse.RunFrame();
        mouse.Wheel(3.0f);
        mouse.RunFrame();
        EXPECT_GT(detail->Scale().x, 1.4f);
        EXPECT_LE(detail->Scale().x, menus::GalleryScreen::MaxScale);
        // Read after the zoom, since zooming about an off-centre point can move the picture too;
        // the comparison below then sees the drag alone.
        const engine::Vector2 before = detail->Offset();
        mouse.Drag(centre, centre + engine::Vector2(-80.0f, -40.0f), 4, engine::TestInput::Mouse);
        EXPECT_NE(detail->Offset(), before) << "the drag moved the picture";
        EXPECT_TRUE(analytics.Events().empty()) << "a drag is no tap";
        Shoot(host, "gallery-zoom-" + tag);
        mouse.Tap(centre, engine::TestInput::Mouse);
        // The list was empty after the drag, so this single event belongs to the tap. The size is
        // asserted because the next line indexes the list.
        ASSERT_EQ(analytics.Events().size(), 1u);
        EXPECT_EQ(analytics.Events()[0].Name, "GirlTap");
    }

    engine::TestInput keys(host.GameInput(), engine::TestInput::Route::Direct);
    keys.PressBack();
    keys.RunFrames(2);
    // Compares pointers, so back must lead to the same row screen object and not merely to one of
    // its type.
    ASSERT_EQ(Current<menus::MainGalleryScreen>(scene), row) << "back returns to the row";
    Tap(host, *row->GetTransform().Find("Header/Credits"));
    // The credits are fetched by type, which alone does not show that they opened; being active in
    // the hierarchy does.
    auto& credits = scene.ScreenManager()->GetScreen<menus::CreditsScreen>();
    ASSERT_TRUE(credits.Object().ActiveInHierarchy());
    Shoot(host, "gallery-credits-" + tag);
    keys.PressBack();
    keys.RunFrames(2);
    EXPECT_FALSE(credits.Object().ActiveInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Languages, GalleryScreenshotsTest,
                         testing::Values(LanguageCase{core::Language::English, "en"},
                                         LanguageCase{core::Language::German, "de"},
                                         LanguageCase{core::Language::Russian, "ru"},
                                         LanguageCase{core::Language::Japanese, "ja"}),
                         [](const testing::TestParamInfo<LanguageCase>& param) {
                             // The tag becomes the end of the test's name, as in
                             // RowDetailZoomAndCredits/en, so GoogleTest allows only letters,
                             // digits and underscores in it.
                             return std::string(param.param.Tag);
                         });
