// A 10,000-piece puzzle played headless as `--play Nature/nature_02 --grid 100x100` starts it, with
// the game's picture from the local object storage: once the pieces have flown into the panel,
// scripted drags pull pieces out of the panel onto the board, the board is panned and zoomed with
// the mouse, the game quits (which saves), and a second run resumes the board with those pieces
// where they were dropped. The screenshots (start, after the drops, panned and zoomed, resumed) go
// to the test output folder; the run's peak memory is printed.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <iostream>

#include "app/GameHost.h"
#include "core/di/AppKernel.h"
#include "core/localization/UiService.h"
#include "core/scenes/SceneManager.h"
#include "engine/input/TestInput.h"
#include "engine/render/SceneCamera.h"
#include "engine/runtime/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "platform/analytics/Analytics.h"
#include "puzzle/board/PuzzleScene.h"
#include "puzzle/screen/PuzzleScreen.h"
#include "tests/app/GamePictures.h"
#include "tests/platform/s3/LocalStorage.h"
#include "tests/support/FramePixels.h"
#include "tests/app/GameTestEnvironment.h"
#include "tests/support/TestLoop.h"

using namespace tessera;

namespace {

constexpr int Width = 1280;
constexpr int Height = 720;
constexpr int Drops = 6;

long PeakMemoryMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

class BigPuzzleRunTest : public tests::GameHostFixture {
protected:
    void SetUp() override {
        TESSERA_REQUIRE_LOCAL_STORAGE();
        TESSERA_REQUIRE_GAME_PICTURE("Nature/nature_02.jpg");
    }

    static app::CommandLine Options() {
        app::CommandLine options = HeadlessOptions(Width, Height);
        options.Play = "Nature/nature_02";
        options.Grid = std::make_pair(100, 100);
        return options;
    }

    // The board once its puzzle is shown and its opening animation (if any) is over.
    static puzzle::PuzzleScene& ShownBoard(app::GameHost& host) {
        tests::RunLimit limit;
        limit.WaitForWorkers = true;
        limit.MaxFrames = 3000;
        limit.RealTime = std::chrono::minutes(10);  // a software renderer draws 10,000 flying pieces slowly
        puzzle::PuzzleScene* board = nullptr;
        bool shown = false;
        tests::RunUntil(
            host.Loop(),
            [&] {
                auto* scenes = core::AppKernel::Kernel()->Container().Resolve<core::SceneManager>();
                board = scenes != nullptr ? scenes->TryGet<puzzle::PuzzleScene>() : nullptr;
                shown = board != nullptr && board->Object().ActiveInHierarchy() && board->GetPuzzleModel() != nullptr &&
                        board->PuzzleItems().Count() == 10000 && !board->PlayAnimation();
                return shown;
            },
            limit);
        if (!shown) {
            throw std::runtime_error("the board never showed its puzzle");
        }
        tests::RunFrames(host.Loop(), 40);  // the last slots grown in
        return *board;
    }

    static puzzle::PuzzleScreen& Screen(puzzle::PuzzleScene& board) {
        return dynamic_cast<puzzle::PuzzleScreen&>(board.ScreenManager()->DefaultScreen());
    }

    static engine::Vector2 ScreenCentre(const engine::RectTransform& rect) {
        const auto* ui = core::AppKernel::Kernel()->Container().Resolve<core::UiService>();
        return OnScreen(ui->UiCamera()->Camera(), rect);
    }

    // A slot of the panel that is on screen, well inside the panel.
    static puzzle::UiPuzzleItemViewModel* VisibleSlot(puzzle::PuzzleScreen& screen) {
        for (puzzle::UiPuzzleItemViewModel* slot : screen.Puzzles()) {
            const engine::Vector2 at = ScreenCentre(slot->Rect());
            if (at.y > 150.0f && at.y < Height - 150.0f && at.x > Width * 0.8f && at.x < Width - 20.0f) {
                return slot;
            }
        }
        return nullptr;
    }

    static int LooseOnBoard(puzzle::PuzzleScene& board) {
        int loose = 0;
        for (puzzle::PuzzleItemViewModel* piece : board.PuzzleItems()) {
            loose += !piece->InBuffer && !piece->OnPlace ? 1 : 0;
        }
        return loose;
    }

    static void Shot(app::GameHost& host, const char* name) {
        tests::FramePixels::Read(host.Device()).Save(name);
    }
};

}  // namespace

TEST_F(BigPuzzleRunTest, TenThousandPiecesPlayPanZoomSaveAndResume) {
    std::vector<engine::Vector3> dropped;
    {
        app::GameHost host(Options());
        host.Boot();
        puzzle::PuzzleScene& board = ShownBoard(host);
        puzzle::PuzzleScreen& screen = Screen(board);
        EXPECT_EQ(screen.Puzzles().Count(), 10000);
        Shot(host, "big-10000-start.png");

        engine::TestInput input(host.GameInput(), engine::TestInput::Route::Direct);
        for (int i = 0; i < Drops; ++i) {
            puzzle::UiPuzzleItemViewModel* slot = VisibleSlot(screen);
            ASSERT_NE(slot, nullptr) << "no slot on screen for drop " << i;
            puzzle::PuzzleItemViewModel* piece = slot->Model();
            const engine::Vector2 from = ScreenCentre(slot->Rect());
            const engine::Vector2 to(200.0f + 120.0f * static_cast<float>(i), 250.0f + 40.0f * static_cast<float>(i % 3));
            input.Drag(from, to, 20);
            tests::RunFrames(host.Loop(), 30);
            EXPECT_FALSE(piece->InBuffer) << "drop " << i << " left the piece in the panel";
        }
        EXPECT_EQ(screen.Puzzles().Count(), 10000 - Drops);
        EXPECT_EQ(LooseOnBoard(board) + board.GameLogic().PlacedCount(), Drops);
        Shot(host, "big-10000-dropped.png");

        // Zoom in with the wheel over the board, then pan with the right button (a board seen
        // whole has nowhere to pan to).
        input.Hover({400.0f, 300.0f});
        input.Wheel(4.0f);
        tests::RunFrames(host.Loop(), 30);
        EXPECT_LT(board.CameraController().Camera().OrthographicSize,
                  board.CameraController().MaxOrthographicSize() - 0.01f)
            << "the wheel did not zoom";
        const engine::Vector3 boardBefore = board.PieceContainer().Position();
        input.Hover({500.0f, 600.0f});
        input.PanDrag({500.0f, 600.0f}, {620.0f, 560.0f}, 12);
        tests::RunFrames(host.Loop(), 10);
        EXPECT_NE(board.PieceContainer().Position(), boardBefore) << "the board did not pan";
        Shot(host, "big-10000-zoomed.png");

        for (puzzle::PuzzleItemViewModel* piece : board.PuzzleItems()) {
            if (!piece->InBuffer) {
                dropped.push_back(piece->GetTransform().LocalPosition());
            }
        }
        host.Loop().Notices().RaiseQuit();  // the game saves as it quits
    }
    std::cout << "[ peak memory ] " << PeakMemoryMegabytes() << " MB after the first run\n";

    app::GameHost host(Options());
    host.Boot();
    puzzle::PuzzleScene& board = ShownBoard(host);
    std::vector<engine::Vector3> resumed;
    for (puzzle::PuzzleItemViewModel* piece : board.PuzzleItems()) {
        if (!piece->InBuffer) {
            resumed.push_back(piece->GetTransform().LocalPosition());
        }
    }
    ASSERT_EQ(resumed.size(), dropped.size());
    for (std::size_t i = 0; i < dropped.size(); ++i) {
        EXPECT_NEAR(resumed[i].x, dropped[i].x, 1e-3f);
        EXPECT_NEAR(resumed[i].y, dropped[i].y, 1e-3f);
    }
    EXPECT_EQ(Screen(board).Puzzles().Count(), 10000 - Drops);
    Shot(host, "big-10000-resumed.png");
    std::cout << "[ peak memory ] " << PeakMemoryMegabytes() << " MB after the resumed run\n";
}
