// The rating prompt as the board offers it in the started game, headless: once six puzzles were
// finished in the run and the last finished puzzle's points brought no ad, the opening of the
// next new puzzle ends with the menus' prompt over the board, put up by the board's own screens.
// Its picture comes from the picture cache on disk, so no storage is needed. The screenshot goes
// to the test output folder.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "app/GameHost.h"
#include "app/PuzzleApp.h"
#include "content/LevelImageService.h"
#include "core/di/AppKernel.h"
#include "core/scenes/ScreenManager.h"
#include "engine/input/TestInput.h"
#include "levels/CategoryModel.h"
#include "levels/LevelService.h"
#include "menus/play/IPuzzleLauncher.h"
#include "menus/rate/RateScreen.h"
#include "puzzle/board/PuzzleScene.h"
#include "services/RateService.h"
#include "services/ads/AdService.h"
#include "tests/app/GameTestEnvironment.h"
#include "tests/platform/ads/HouseAdFixture.h"
#include "tests/support/FramePixels.h"
#include "tests/support/TestLoop.h"

using namespace tessera;

namespace {

class RatePromptOverBoardTest : public tests::GameHostFixture {
protected:
    template <class T>
    static T& Service() {
        return *core::AppKernel::Kernel()->Container().Resolve<T>();
    }

    // Puts a picture of the level into the picture cache, as an earlier download would have.
    static void CachePicture(const levels::LevelModel& level) {
        const std::vector<std::uint8_t> jpeg = tests::MakeLandscapeJpeg(1600, 900);
        std::ofstream(content::LevelImageService::CachePath(content::LevelImageService::GetFileId(level)),
                      std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    }

    static bool RateScreenUp(core::ScreenManager& screens) {
        const auto& up = screens.TopScreens();
        return std::find(up.begin(), up.end(), &screens.GetScreen<menus::RateScreen>()) != up.end();
    }
};

}  // namespace

TEST_F(RatePromptOverBoardTest, TheOpeningOfANewPuzzleEndsWithThePromptOnceSixPuzzlesWereFinished) {
    const tests::SettingForTest noAds = tests::SettingForTest::NoHouseAds();
    app::GameHost host(HeadlessOptions(1280, 720));
    host.Boot();
    ASSERT_TRUE(host.Application()->StartUpCompleted());
    host.Loop().RunFrame();

    levels::CategoryModel& category = *Service<levels::LevelService>().CategoryModels().front();
    for (int i = 0; i < 6; ++i) {
        category.Levels[static_cast<std::size_t>(i)]->Complete();
    }
    // The last of them brought points but no ad: the advertising did not just show one.
    engine::Task<> points = Service<services::AdService>().TryShowRewardVideo(puzzle::Difficult::Easy);
    tests::RunUntilComplete(host.Loop(), points);
    ASSERT_FALSE(Service<services::AdService>().ShowAdRecently());

    levels::LevelModel& next = *category.Levels[6];
    CachePicture(next);
    Service<menus::IPuzzleLauncher>().StartPuzzle(next, puzzle::Difficult::Easy);
    auto& board = host.Application()->SceneManager()->Get<puzzle::PuzzleScene>();
    tests::RunUntil(host.Loop(), [&] { return board.PuzzleSprite() != nullptr; }, {.WaitForWorkers = true});
    ASSERT_NE(board.PuzzleSprite(), nullptr);
    core::ScreenManager& screens = *board.ScreenManager();
    EXPECT_FALSE(RateScreenUp(screens)) << "not while the pieces fly into the panel";

    tests::RunGameSeconds(host.Loop(), board.ScatterDuration() + 0.3);
    ASSERT_TRUE(RateScreenUp(screens));
    EXPECT_EQ(screens.TopScreens().back(), &screens.GetScreen<menus::RateScreen>());
    EXPECT_FALSE(Service<services::RateService>().CanBeShow()) << "offered once a run";
    host.Loop().RunFrame();
    tests::FramePixels::Read(host.Device()).Save("rate-over-board.png");

    // Back closes the prompt and leaves the board as it was.
    engine::TestInput keys(host.GameInput(), engine::TestInput::Route::Direct);
    keys.PressBack();
    keys.RunFrames(1);
    EXPECT_FALSE(RateScreenUp(screens));
    EXPECT_EQ(host.Application()->SceneManager()->CurrentSceneBehaviour(), &board);
}
