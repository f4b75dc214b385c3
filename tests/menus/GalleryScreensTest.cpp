// The gallery on the real loop: the levels screen's button opens the row of every level, passed
// levels show their picture and open the detail view, the others are locked; the detail view
// steps through the passed pictures of its category, pinches and wheels between 1x and 2x, keeps
// a moved picture inside its frame, and a tap asks for a voice line. Back leads out step by step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/localization/LocalizeFormatText.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/TestInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "menus/credits/CreditsScreen.h"
#include "menus/gallery/GalleryScreen.h"
#include "menus/gallery/MainGalleryScreen.h"
#include "menus/levels/LevelsScreen.h"
#include "services/GirlSound.h"
#include "tests/menus/MenuScreensFixture.h"
#include "tests/platform/analytics/RecordingAnalytics.h"

using namespace tessera;
using menus::GalleryScreen;
using menus::MainGalleryLevel;
using menus::MainGalleryScreen;
using Logged = tests::RecordingAnalytics::Logged;

namespace {

// Drives the screens through their own buttons over eight Nature and three Art levels, eleven in
// all. The usual order is UploadPictures, Pass, OpenGallery, OpenDetail; OpenDetail relies on the
// scene that OpenGallery stores.
class GalleryScreensTest : public menus::test::MenuScreensFixture {
protected:
    GalleryScreensTest() : MenuScreensFixture({{"Nature", 8}, {"Art", 3}}) {}

    // Main menu, levels screen, then the gallery button.
    MainGalleryScreen& OpenGallery() {
        menus::MainScene& scene = ShowMainScene();
        _scene = &scene;
        Current<menus::MainMenuScreen>(scene)->OnPlayClick();
        _levels = Current<menus::LevelsScreen>(scene);
        EXPECT_NE(_levels, nullptr);
        _analytics.Clear();  // the main menu's own event
        // Clicks the real button in the header, so the template's wiring is tested along with the
        // screen.
        _levels->GetTransform().Find("Header/Buttons/Gallery")->Object().GetComponent<engine::Button>()->Click();
        auto* gallery = Current<MainGalleryScreen>(scene);
        EXPECT_NE(gallery, nullptr) << "the levels screen's gallery button opens the row";
        return *gallery;
    }

    // Completes levels by zero-based position within their category: position 0 of Nature is
    // Nature_1. It works on the level models and needs no scene, so tests call it before the
    // gallery opens.
    void Pass(const std::string& category, std::initializer_list<int> positions) {
        for (int position : positions) {
            Category(category).OnLevelComplete(*Category(category).Levels[static_cast<std::size_t>(position)]);
        }
    }

    // Tells whether the row has finished filling. Tiles are added over several frames and pictures
    // arrive later still, so tests pass this to RunUntil. Locked tiles are not waited for, as they
    // hold no picture.
    bool RowSettled(MainGalleryScreen& row) {
        // The total of the constructor's level counts, 8 + 3; change them together.
        if (row.Levels().Count() != 11) {
            return false;
        }
        for (int i = 0; i < row.Levels().Count(); ++i) {
            const MainGalleryLevel& tile = (*row.Levels()[i]);
            if (tile.Level().IsPassed() && !tile.HoldsPicture()) {
                return false;
            }
        }
        return true;
    }

    // Opens the detail view from the row on the tile of that level.
    GalleryScreen& OpenDetail(MainGalleryScreen& row, const std::string& id) {
        // The wanted tile may not exist yet in the first frames, so the whole row is awaited
        // before the search.
        RunUntil([&] { return RowSettled(row); });
        for (int i = 0; i < row.Levels().Count(); ++i) {
            if ((*row.Levels()[i]).Level().Id() == id) {
                (*row.Levels()[i]).Click();
            }
        }
        auto* detail = Current<GalleryScreen>(*_scene);
        EXPECT_NE(detail, nullptr) << id;
        return *detail;
    }

    // The id of the level on show, or an empty string when there is none, so a comparison fails
    // readably instead of dereferencing null.
    static std::string Shown(const GalleryScreen& detail) {
        return detail.ShownLevel() != nullptr ? detail.ShownLevel()->Id() : "";
    }

    // Both pointers are null until OpenGallery has run.
    menus::MainScene* _scene = nullptr;
    menus::LevelsScreen* _levels = nullptr;
    tests::RecordingAnalytics _analytics;
};

// Touches for the detail view: the loop's input with scripted fingers.
class GalleryInputTest : public GalleryScreensTest {
protected:
    // Must stay above the two members below: both are built from it, and members are initialized
    // in the order of declaration.
    engine::Input Input{Loop};
    engine::EventSystem Events{Loop, Input};
    engine::TestInput Fingers{Input, engine::TestInput::Route::Direct};
};

}  // namespace

TEST_F(GalleryScreensTest, TheLevelsScreensButtonLogsShowGalleryAndBackLeadsOutStepByStep) {
    MainGalleryScreen& row = OpenGallery();
    EXPECT_EQ(_analytics.Events(), (std::vector<Logged>{{"ShowGallery", {}}}));
    EXPECT_TRUE(row.Object().ActiveInHierarchy());
    // The row takes the place of the levels screen instead of lying over it.
    EXPECT_FALSE(_levels->Object().ActiveInHierarchy());
    EXPECT_TRUE(_scene->ScreenManager()->HandleBack());
    EXPECT_EQ(Current<menus::LevelsScreen>(*_scene), _levels) << "back returns to the levels screen";
}

TEST_F(GalleryScreensTest, TheRowListsEveryLevelInCategoryThenLevelOrderSixNewTilesAFrame) {
    MainGalleryScreen& row = OpenGallery();
    // Showing the row starts its binding at once: six tiles in the frame of the click, the rest
    // in the next one.
    std::vector<int> counts{row.Levels().Count()};
    // Eleven tiles at six a frame make 6, then 11. The second frame shows that the count stays
    // there and no tile is added twice.
    for (int frame = 0; frame < 2; ++frame) {
        Loop.RunFrame();
        counts.push_back(row.Levels().Count());
    }
    EXPECT_EQ(counts, (std::vector<int>{6, 11, 11}));
    std::vector<std::string> ids;
    for (levels::LevelModel* level : row.GalleryLevels()) {
        ids.push_back(level->Id());
    }
    // The tiles are compared with GalleryLevels one by one, so both the order and the completeness
    // of the row are checked.
    std::vector<std::string> tiles;
    for (int i = 0; i < row.Levels().Count(); ++i) {
        tiles.push_back((*row.Levels()[i]).Level().Id());
        EXPECT_EQ((*row.Levels()[i]).GridSize(), row.ItemSize());
        EXPECT_FLOAT_EQ((*row.Levels()[i]).GetComponent<engine::RectTransform>()->Width(), row.ItemSize().x);
    }
    EXPECT_EQ(tiles, ids);
    EXPECT_EQ(ids.front(), "Nature_1");
    // Index 7 is the last of the eight Nature levels and index 8 the first of Art, which pins the
    // border between the categories.
    EXPECT_EQ(ids[7], "Nature_8");
    EXPECT_EQ(ids[8], "Art_1");
    EXPECT_EQ(ids.back(), "Art_3");
    EXPECT_TRUE(row.GetTransform().Find("Hint")->Object().ActiveSelf()) << "nothing finished yet: the hint says why";
}

TEST_F(GalleryScreensTest, OnlyPassedLevelsShowTheirPictureAndCanBeClickedTheOthersAreLockedAndBlurred) {
    UploadPictures();
    Pass("Nature", {0, 1});
    MainGalleryScreen& row = OpenGallery();
    RunUntil([&] { return RowSettled(row); });
    // The checks below index into the tiles and expect loaded pictures, so there is no point in
    // going on with an unsettled row.
    ASSERT_TRUE(RowSettled(row));
    for (int i = 0; i < row.Levels().Count(); ++i) {
        const MainGalleryLevel& tile = (*row.Levels()[i]);
        const bool passed = tile.Level().IsPassed();
        const std::string id = tile.Level().Id();
        // Positions 0 and 1 were passed and Nature leads the row, so the passed tiles are exactly
        // the first two.
        EXPECT_EQ(passed, i < 2) << id;
        EXPECT_EQ(tile.Locker()->ActiveSelf(), !passed) << id;
        EXPECT_EQ(tile.TileButton()->Interactable(), passed) << id;
        EXPECT_FLOAT_EQ(tile.PictureImage()->GetMaterial().GetFloat("_blurSizeXY"), passed ? 0.0f : 0.1f) << id;
        EXPECT_EQ(tile.PictureImage()->Object().ActiveSelf(), passed) << id;
        EXPECT_EQ(tile.HoldsPicture(), passed) << id;
        // The loading sign must be off on both kinds: the passed tiles have their picture, and the
        // locked ones are not loading any.
        EXPECT_FALSE(tile.Loader->ActiveSelf()) << id;
    }
    // Nature_3 is open on the levels screen but not finished: the gallery keeps it locked.
    EXPECT_FALSE((*row.Levels()[2]).Level().IsLock());
    EXPECT_TRUE((*row.Levels()[2]).Locker()->ActiveSelf());
    EXPECT_FALSE(row.GetTransform().Find("Hint")->Object().ActiveSelf()) << "the empty-gallery hint";
}

TEST_F(GalleryScreensTest, ClickingALockedTileDoesNothingAndAPassedOneOpensItsPictureAndLogsWatchDetailed) {
    UploadPictures();
    Pass("Nature", {0, 1});
    MainGalleryScreen& row = OpenGallery();
    RunUntil([&] { return RowSettled(row); });
    _analytics.Clear();
    // Calls the row's handler directly, since the locked tile's button is not interactable. This
    // checks that the handler itself refuses a locked level.
    row.LevelOnEventClick(row.Levels()[2]);
    EXPECT_TRUE(_analytics.Events().empty());
    EXPECT_EQ(Current<MainGalleryScreen>(*_scene), &row);

    (*row.Levels()[1]).Click();
    auto* detail = Current<GalleryScreen>(*_scene);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(Shown(*detail), "Nature_2");
    EXPECT_EQ(_analytics.Events(), (std::vector<Logged>{{"WatchDetailed", {{"Level", "Nature_2"}}}}));
    // The view opens at once but its picture arrives in a later frame.
    RunUntil([&] { return detail->CurrentLevel()->HoldsPicture(); });
    EXPECT_NE(detail->CurrentLevel()->PictureImage()->GetSprite(), nullptr);
    EXPECT_TRUE(detail->CurrentLevel()->PictureImage()->Object().ActiveSelf());

    EXPECT_TRUE(_scene->ScreenManager()->HandleBack());
    EXPECT_EQ(Current<MainGalleryScreen>(*_scene), &row) << "back returns to the row";
    // The screen object outlives being hidden, so it can still be asked. A hidden view that kept
    // its picture would hold on to memory for nothing.
    EXPECT_FALSE(detail->CurrentLevel()->HoldsPicture()) << "the hidden view gave its picture back";
}

TEST_F(GalleryScreensTest, NextAndPreviousStepThroughThePassedPicturesOfTheCategoryOnly) {
    UploadPictures();
    // Three of the eight Nature levels and one of the three Art levels are passed, so both
    // categories have unfinished pictures to stop at.
    Pass("Nature", {0, 1, 2});
    Pass("Art", {0});
    MainGalleryScreen& row = OpenGallery();
    GalleryScreen& detail = OpenDetail(row, "Nature_2");
    const auto shown = [&](engine::Button* button) { return button->Object().ActiveSelf(); };
    // The index counts from 0 while the title counts from 1: index 1 is shown as "2". The "3" is
    // the number of passed Nature levels, not all eight.
    EXPECT_EQ(detail.CurrentLevelIndex(), 1);
    const auto* title = detail.GetTransform().Find("Header/Title")->Object().GetComponent<core::LocalizeFormatText>();
    EXPECT_EQ(title->Arguments(), (std::vector<std::string>{"Nature", "2", "3"})) << "the second of three finished";
    EXPECT_TRUE(shown(detail.PrevButton()));
    EXPECT_TRUE(shown(detail.NextButton()));

    detail.NextButton()->Click();
    EXPECT_EQ(Shown(detail), "Nature_3");
    EXPECT_FALSE(shown(detail.NextButton())) << "Nature_4 is not finished";
    // Called past the hidden button, so the limit must hold in Next itself and not just in the
    // button's visibility.
    detail.Next();
    EXPECT_EQ(Shown(detail), "Nature_3") << "no step onto an unfinished picture";

    // Two steps back, from Nature_3 over Nature_2 to Nature_1.
    detail.PrevButton()->Click();
    detail.PrevButton()->Click();
    EXPECT_EQ(Shown(detail), "Nature_1");
    EXPECT_EQ(detail.CurrentLevelIndex(), 0);
    EXPECT_FALSE(shown(detail.PrevButton()));
    EXPECT_TRUE(shown(detail.NextButton()));
    // Stepping has to load the new picture too, not just change the title and the buttons.
    RunUntil([&] { return detail.CurrentLevel()->HoldsPicture(); });
    EXPECT_TRUE(detail.CurrentLevel()->HoldsPicture());

    // Stepping kept one back-stack entry: one back reaches the row.
    EXPECT_TRUE(_scene->ScreenManager()->HandleBack());
    EXPECT_EQ(Current<MainGalleryScreen>(*_scene), &row);

    // Art_1 is the sole passed Art level. Nature_3 is passed as well and comes earlier in the row,
    // yet it must not be reachable from here.
    GalleryScreen& art = OpenDetail(row, "Art_1");
    EXPECT_FALSE(shown(art.PrevButton())) << "the first Art picture: nothing before it in Art";
    EXPECT_FALSE(shown(art.NextButton()));
}

TEST_F(GalleryScreensTest, ATapOnThePictureLogsGirlTapAndQueuesOneVoiceLine) {
    UploadPictures();
    Pass("Nature", {0});
    GalleryScreen& detail = OpenDetail(OpenGallery(), "Nature_1");
    // Drops the events logged on the way here, so the list below can be compared as a whole.
    _analytics.Clear();
    ASSERT_NE(detail.Voice(), nullptr) << "the voice comes from its own template";
    // The counter is compared with its value before the tap, so the test doesn't depend on lines
    // asked for when the view opened.
    const int before = detail.Voice()->NeedPlay();
    detail.GetTransform().Find("PictureArea/Frame/Picture")->Object().GetComponent<engine::Button>()->Click();
    EXPECT_EQ(_analytics.Events(), (std::vector<Logged>{{"GirlTap", {{"Level", "Nature_1"}}}}));
    EXPECT_EQ(detail.Voice()->NeedPlay(), before + 1);
}

// The scale follows the ratio of the current finger distance to the distance at which the pinch
// began: 150 / 100 gives 1.5. A ratio outside the bounds is clamped to the nearer one.
TEST_F(GalleryInputTest, PinchingApartStopsAtTwiceTheSizeAndTogetherAtItsOwnSize) {
    UploadPictures();
    Pass("Nature", {0});
    GalleryScreen& detail = OpenDetail(OpenGallery(), "Nature_1");
    Fingers.Down(0, {500, 400});
    Fingers.RunFrame();
    // The second finger lands in a frame of its own, and the distance at that moment, 100, is what
    // the later moves are measured against.
    Fingers.Down(1, {600, 400});
    Fingers.RunFrame();  // 100 apart
    Fingers.Move(1, {650, 400});
    Fingers.RunFrame();
    EXPECT_FLOAT_EQ(detail.Scale().x, 1.5f);
    Fingers.Move(1, {900, 400});
    Fingers.RunFrame();  // 400 apart: 4x asked
    EXPECT_FLOAT_EQ(detail.Scale().x, GalleryScreen::MaxScale);
    EXPECT_FLOAT_EQ(detail.Scale().y, GalleryScreen::MaxScale);
    Fingers.Move(1, {510, 400});
    Fingers.RunFrame();  // 10 apart: 0.1x asked
    EXPECT_FLOAT_EQ(detail.Scale().x, GalleryScreen::MinScale);
    Fingers.Up(1);
    Fingers.RunFrame();
    Fingers.Up(0);
    Fingers.RunFrame();
}

// With a start distance of 0 the ratio 200 / 0 would be infinite, so such a pinch must leave the
// scale alone even once the fingers are apart.
TEST_F(GalleryInputTest, APinchWhoseFingersStartTogetherIsIgnored) {
    UploadPictures();
    Pass("Nature", {0});
    GalleryScreen& detail = OpenDetail(OpenGallery(), "Nature_1");
    Fingers.Down(0, {500, 400});
    Fingers.RunFrame();
    Fingers.Down(1, {500, 400});
    Fingers.RunFrame();
    Fingers.Move(1, {700, 400});
    Fingers.RunFrame();
    EXPECT_FLOAT_EQ(detail.Scale().x, 1.0f) << "no zoom from a start distance of 0";
    Fingers.Up(1);
    Fingers.RunFrame();
    Fingers.Up(0);
    Fingers.RunFrame();
}

TEST_F(GalleryInputTest, TheWheelZoomsWithinTheSameBoundsAndAMovedPictureStaysInsideItsFrame) {
    UploadPictures();
    Pass("Nature", {0});
    GalleryScreen& detail = OpenDetail(OpenGallery(), "Nature_1");
    RunUntil([&] { return detail.CurrentLevel()->HoldsPicture(); });
    // Each notch multiplies the scale by 1.15, so two give about 1.3225. Twenty more would ask for
    // far beyond 2x and are clamped.
    Fingers.Wheel(2.0f);
    Fingers.RunFrame();
    EXPECT_NEAR(detail.Scale().x, 1.15f * 1.15f, 1e-4f);
    Fingers.Wheel(20.0f);
    Fingers.RunFrame();
    EXPECT_FLOAT_EQ(detail.Scale().x, GalleryScreen::MaxScale);

    // At 2x the picture overhangs its frame by half the frame on each side, and no more.
    const engine::Vector2 frame = detail.CurrentLevel()->GetComponent<engine::RectTransform>()->Size();
    ASSERT_GT(frame.x, 0.0f);
    // Asks for far more than is allowed, with a different sign on each axis. For a frame 800 wide,
    // the picture at 2x is 1600 wide and may move by (1600 - 800) / 2 = 400. Each axis is clamped
    // on its own and keeps its sign.
    detail.UpdatePosition({100000.0f, -100000.0f});
    EXPECT_NEAR(detail.Offset().x, frame.x * 0.5f, 0.01f);
    EXPECT_NEAR(detail.Offset().y, -frame.y * 0.5f, 0.01f);

    // Zooming out must also pull the moved picture back. The offset allowed at 2x would leave part
    // of the frame uncovered at 1x.
    Fingers.Wheel(-30.0f);
    Fingers.RunFrame();
    EXPECT_FLOAT_EQ(detail.Scale().x, GalleryScreen::MinScale);
    EXPECT_EQ(detail.Offset(), engine::Vector2(0.0f)) << "at its own size the picture fills its frame";
    // At 1x there is no overhang, so the allowed offset is 0 and even a small move is refused.
    detail.UpdatePosition({50.0f, 50.0f});
    EXPECT_EQ(detail.Offset(), engine::Vector2(0.0f));
}

TEST_F(GalleryInputTest, PlusAndMinusHeldZoomWithinTheBounds) {
    UploadPictures();
    Pass("Nature", {0});
    GalleryScreen& detail = OpenDetail(OpenGallery(), "Nature_1");
    // The key counts as held until it is set to false, so each of the following frames zooms a
    // little further.
    Fingers.Key(engine::InputKey::ZoomIn, true);
    // Enough frames to reach the bound and stay there, so the test checks the stop and not the
    // speed.
    Fingers.RunFrames(300);
    EXPECT_FLOAT_EQ(detail.Scale().x, GalleryScreen::MaxScale);
    // Released before the other key goes down, otherwise both directions would be held at once.
    Fingers.Key(engine::InputKey::ZoomIn, false);
    Fingers.Key(engine::InputKey::ZoomOut, true);
    Fingers.RunFrames(300);
    EXPECT_FLOAT_EQ(detail.Scale().x, GalleryScreen::MinScale);
    Fingers.Key(engine::InputKey::ZoomOut, false);
}

TEST_F(GalleryScreensTest, ShowingAnotherPictureStartsItAtItsOwnSize) {
    UploadPictures();
    Pass("Nature", {0, 1});
    GalleryScreen& detail = OpenDetail(OpenGallery(), "Nature_1");
    // Gives the next step something to reset; the assert below guards against a zoom that did
    // nothing, which would let the test pass for no reason.
    detail.ZoomAbout(1.8f, {0.0f, 0.0f});
    ASSERT_GT(detail.Scale().x, 1.0f);
    // Nature_2 is passed too, so this really moves to another picture.
    detail.Next();
    EXPECT_FLOAT_EQ(detail.Scale().x, 1.0f);
    EXPECT_EQ(detail.Offset(), engine::Vector2(0.0f));
}

TEST_F(GalleryScreensTest, TheCreditsOpenOverTheRowAndBackClosesThem) {
    MainGalleryScreen& row = OpenGallery();
    row.GetTransform().Find("Header/Credits")->Object().GetComponent<engine::Button>()->Click();
    auto& credits = _scene->ScreenManager()->GetScreen<menus::CreditsScreen>();
    EXPECT_TRUE(credits.Object().ActiveInHierarchy());
    ASSERT_GE(credits.Sections().size(), 4u);
    EXPECT_EQ(credits.Sections().front().Title, "Pictures");
    // The children are counted against the parsed sections, not a fixed number, so the credits can
    // grow without breaking this check.
    EXPECT_EQ(credits.Scroll()->Content()->GetTransform().ChildCount(),
              static_cast<int>(credits.Sections().size() * 2))
        << "a heading and a body per section";
    EXPECT_TRUE(_scene->ScreenManager()->HandleBack());
    EXPECT_FALSE(credits.Object().ActiveInHierarchy());
    EXPECT_EQ(Current<MainGalleryScreen>(*_scene), &row) << "the row is still there";
}
