// The board scene drawn on headless GL in the middle of a game: placed pieces show the picture
// exactly where it belongs, loose pieces show their own share of it in front of everything, and
// the washed-out preview lies under the empty cells. Writes board-mid-play.png.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/render/GlRenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Window.h"
#include "tests/puzzle/board/BoardSceneFixture.h"
#include "tests/support/FramePixels.h"

namespace tessera::puzzle::tests {
namespace {

using core::PuzzleItemState;
using core::PuzzleItemStateCondition;
using engine::Vector2;
using engine::Vector3;

constexpr int Width = 1280;
constexpr int Height = 720;

engine::WindowOptions Headless() {
    engine::WindowOptions options;
    options.Width = Width;
    options.Height = Height;
    options.Headless = true;
    options.VSync = false;
    return options;
}

class PuzzleSceneRenderTest : public BoardSceneFixture {
protected:
    // The test picture's colour at a point of the whole picture (u right, v up, 0..1).
    using Rgba = ::tessera::tests::FramePixels::Rgba;
    static Rgba PictureAt(float u, float v) {
        return {static_cast<int>(std::lround(u * 255.0f)), static_cast<int>(std::lround((1.0f - v) * 255.0f)),
                128, 255};
    }
    static bool Near(const Rgba& seen, const Rgba& expected, int tolerance) {
        return std::abs(seen[0] - expected[0]) <= tolerance && std::abs(seen[1] - expected[1]) <= tolerance;
    }

    engine::Window window{Headless()};
    engine::GlRenderDevice device{window};
    engine::RenderSystem renderSystem{loop, device, [this](int& w, int& h) {
                                          w = window.Width();
                                          h = window.Height();
                                      }};
};

TEST_F(PuzzleSceneRenderTest, MidPlayBoardShowsPlacedAndLoosePiecesOverThePreview) {
    levels::LevelModel& shown = PublishedLevel(4, 3);
    PuzzleModel probe(shown, Difficult::Easy);
    PuzzlePositionController positions;
    positions.Init(puzzle.Items->PuzzleCeilWordSize2());
    positions.SetPuzzle(&probe);
    std::vector<PuzzleItemState> states;
    int index = 0;
    for (const PuzzleStructItem& cell : *probe.Struct.ItemPresets) {
        // The left half placed; the right half loose in two columns beside the board, one right
        // and one left of it (the 9 x 7 padded board shows x within +-6.2 on 16:9).
        if (cell.Position.x < 2) {
            states.push_back(
                {cell, positions.GetPuzzleItemPosition(cell), PuzzleItemStateCondition::Placed, index});
        } else {
            const float x = cell.Position.x == 2 ? 5.0f : -5.0f;
            const float y = -2.2f + 2.2f * static_cast<float>(cell.Position.y);
            states.push_back({cell, {x, y, -0.1f}, PuzzleItemStateCondition::OnScene, index});
        }
        ++index;
    }
    auto record = std::make_unique<core::PuzzleState>();
    record->Id = core::PuzzleSaveKey{probe.Difficult, shown.Def().Id};
    record->PuzzleStructItem = probe.Struct;
    record->ItemStates = states;
    saves->Save(std::move(record));

    ShowPuzzle(shown, false);
    fingers.RunFrames(3);
    const auto pixels = ::tessera::tests::FramePixels::Read(device);
    pixels.Save("board-mid-play.png");

    const engine::Camera& boardCamera = board->CameraController().Camera();
    auto screenOf = [&](Vector3 local) {
        return Vector2(boardCamera.WorldToScreenPoint(board->PieceContainer().TransformPoint(local)));
    };
    for (PuzzleItemViewModel* piece : Pieces()) {
        const PuzzleStructItem& item = piece->Model()->PuzzleStructItem();
        const Vector2 uv{(static_cast<float>(item.Position.x) + 0.5f) / 4.0f,
                         (static_cast<float>(item.Position.y) + 0.5f) / 3.0f};
        const auto seen = pixels.At(screenOf(piece->GetTransform().LocalPosition()));
        EXPECT_TRUE(Near(seen, PictureAt(uv.x, uv.y), 14))
            << "piece at cell " << item.Position.x << "," << item.Position.y
            << (piece->OnPlace ? " placed" : " loose") << ": " << seen[0] << "," << seen[1] << " expected "
            << PictureAt(uv.x, uv.y)[0] << "," << PictureAt(uv.x, uv.y)[1];
    }
    // An empty cell shows the preview, darker than the picture it hints at.
    const Vector3 emptyCell = positions.GetPuzzleItemPosition(PuzzleStructItem{{}, {3, 1}});
    const auto preview = pixels.At(screenOf(emptyCell));
    const auto hinted = PictureAt(3.5f / 4.0f, 1.5f / 3.0f);
    EXPECT_LT(preview[0] + preview[1], (hinted[0] + hinted[1]) * 3 / 4)
        << "the preview is washed out: " << preview[0] << "," << preview[1];
}

}  // namespace
}  // namespace tessera::puzzle::tests
