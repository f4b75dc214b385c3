// The board's grid raycaster against the engine's raycaster that tests every collider: over a
// board of placed and loose pieces, turned every way and overlapping, both must find the same
// pieces in the same order at every point, also after pieces move, leave for the panel or come
// back, while the grid tests only the few pieces near the point.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/input/ColliderRaycaster.h"
#include "engine/runtime/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneTemplate.h"
#include "puzzle/board/PieceGridRaycaster.h"
#include "puzzle/board/PuzzleCollection.h"
#include "puzzle/model/PuzzleModel.h"
#include "tests/puzzle/board/BoardFixture.h"

namespace tessera::puzzle::tests {
namespace {

using engine::Vector2;
using engine::Vector3;

constexpr int Side = 10;

class PieceGridRaycasterTest : public BoardFixture {
protected:
    PieceGridRaycasterTest() : BoardFixture(false) {
        camera.OrthographicSize = 12.0f;
        camera.FarClipPlane = 100.0f;
        camera.SetTargetSize(900, 900);
        container = &scene.CreateObject("Pieces");
        // The container off the origin, as a panned board is.
        container->GetTransform().SetLocalPosition({-1.5f, 0.75f, 0.0f});
        pieces.SetRoot(&container->GetTransform());
        pieces.Provider().SetBlueprint(engine::SceneTemplate::Load("Blueprints/Scenes/Puzzle/PuzzleItem"));
        engine::Random::Seed(11);
        model = std::make_unique<PuzzleModel>(Level(Side, Side), Difficult::Easy);
        int k = 1;
        for (const PuzzleStructItem& item : *model->Struct.ItemPresets) {
            PuzzleItemViewModel& piece = *pieces.Add(
                std::make_unique<PuzzleItemModel>(item, Vector2(static_cast<float>(Side)), &picture));
            Vector3 place(2.0f * static_cast<float>(item.Position.x) - 9.0f,
                          2.0f * static_cast<float>(item.Position.y) - 9.0f, 0.0f);
            if ((item.Position.x + item.Position.y) % 3 == 0) {
                place += Vector3(engine::Random::Range(-1.4f, 1.4f), engine::Random::Range(-1.4f, 1.4f),
                                 -0.1f * static_cast<float>(k++));
            }
            piece.GetTransform().SetLocalPosition(place);
            piece.ToScene();
        }
    }
    ~PieceGridRaycasterTest() override { pieces.Clear(); }

    // Nearest first; pieces at the very same depth (placed ones) in a fixed order.
    static std::vector<std::pair<float, engine::SceneObject*>> Objects(
        const std::vector<engine::RaycastResult>& results) {
        std::vector<std::pair<float, engine::SceneObject*>> objects;
        for (const engine::RaycastResult& result : results) {
            objects.emplace_back(result.Distance, result.Object);
        }
        std::sort(objects.begin(), objects.end());
        return objects;
    }

    // Every point of a fine lattice over the board: the same pieces, nearest first.
    void ExpectSameAsExhaustive() {
        loop.RunFrame();  // a new frame: the grid files what moved
        int hitPoints = 0;
        int mostCandidates = 0;
        for (float x = 20.0f; x < 900.0f; x += 13.0f) {
            for (float y = 20.0f; y < 900.0f; y += 11.0f) {
                engine::PointerEventData data;
                data.Position = {x, y};
                std::vector<engine::RaycastResult> gridHits;
                std::vector<engine::RaycastResult> allHits;
                grid.Raycast(data, gridHits);
                exhaustive.Raycast(data, allHits);
                ASSERT_EQ(Objects(gridHits), Objects(allHits)) << "at " << x << "," << y;
                hitPoints += gridHits.empty() ? 0 : 1;
                mostCandidates = std::max(mostCandidates, grid.LastCandidates());
            }
        }
        EXPECT_GT(hitPoints, 1000);
        // A handful near the point, never the board.
        EXPECT_LT(mostCandidates, 20);
    }

    engine::SceneObject* container = nullptr;
    PuzzleCollection pieces;
    std::unique_ptr<PuzzleModel> model;
    PieceGridRaycaster grid{camera, pieces, Vector2(2.0f)};
    engine::ColliderRaycaster exhaustive{camera};
};

TEST_F(PieceGridRaycasterTest, FindsThePiecesEveryColliderTestFinds) {
    ExpectSameAsExhaustive();
}

TEST_F(PieceGridRaycasterTest, FollowsPiecesThatMoveLeaveAndComeBack) {
    ExpectSameAsExhaustive();
    PuzzleItemViewModel* moved = *pieces.begin();
    PuzzleItemViewModel* toPanel = *(pieces.begin() + 37);
    moved->GetTransform().SetLocalPosition({6.3f, -4.1f, -3.0f});
    toPanel->ToScreen();
    ExpectSameAsExhaustive();

    // Back on the board elsewhere, and the whole board panned.
    toPanel->GetTransform().SetLocalPosition({-7.0f, 7.0f, -4.0f});
    toPanel->ToScene();
    container->GetTransform().SetLocalPosition({2.0f, -1.0f, 0.0f});
    ExpectSameAsExhaustive();
}

}  // namespace
}  // namespace tessera::puzzle::tests
