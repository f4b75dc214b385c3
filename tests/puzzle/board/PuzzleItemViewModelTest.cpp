// The board piece: what binding a model sets up (mesh, turn, material values), the board/panel
// switch, the drag events through the real event system, and the material going when the piece
// returns to the pool.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/input/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Errors.h"
#include "engine/scene/EulerAngles.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneTemplate.h"
#include "puzzle/board/PuzzleCollection.h"
#include "puzzle/board/PuzzleItemViewModel.h"
#include "puzzle/model/PuzzleModel.h"
#include "tests/puzzle/board/BoardFixture.h"

namespace tessera::puzzle::tests {
namespace {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

constexpr const char* PieceTemplate = "Blueprints/Scenes/Puzzle/PuzzleItem";

class PuzzleItemViewModelTest : public BoardFixture {
protected:
    // The collection needs its root and its blueprint before the first Add: views are made from
    // the blueprint and hang under the container.
    PuzzleItemViewModelTest() {
        container = &scene.CreateObject("Pieces");
        pieces.SetRoot(&container->GetTransform());
        pieces.Provider().SetBlueprint(engine::SceneTemplate::Load(PieceTemplate));
        puzzleModel = std::make_unique<PuzzleModel>(Level(4, 3), Difficult::Easy);
    }
    // Clearing here, in the destructor's body, sends the views back to the pool while the puzzle
    // model, the container and the scene still exist. Members and the base fixture are only
    // destroyed after the body.
    ~PuzzleItemViewModelTest() override { pieces.Clear(); }

    // The struct item of a cell of the 4x3 puzzle.
    const PuzzleStructItem& Cell(int x, int y) const {
        // The reference handed out points into the puzzle model's own presets, so it is good for
        // as long as that model lives.
        for (const PuzzleStructItem& item : *puzzleModel->Struct.ItemPresets) {
            if (item.Position == engine::Vector2Int(x, y)) {
                return item;
            }
        }
        throw std::logic_error("no such cell");
    }

    // Goes the way the game does: the collection takes ownership of the model, and adding it binds
    // a view. The size of 4 x 3 is the whole puzzle's, from which the piece works out its share of
    // the picture. The view belongs to the collection and its pool.
    PuzzleItemViewModel& AddPiece(const PuzzleStructItem& item) {
        return *pieces.Add(std::make_unique<PuzzleItemModel>(item, Vector2(4.0f, 3.0f), &picture));
    }

    // The first struct item whose shape has this rotation, turned into cell (0, 0).
    PuzzleStructItem ItemOfRotation(int rotation) const {
        for (const PuzzleItemType& type : puzzle.Items->PuzzleItemTypes()) {
            if (type.Rotation() == rotation) {
                return {type.Key(), {0, 0}};
            }
        }
        throw std::logic_error("no shape of that rotation");
    }

    static void ExpectSameRotation(const engine::Quaternion& actual, const engine::Quaternion& expected) {
        // q and -q are the same turn.
        const float dot = std::abs(glm::dot(actual, expected));
        // For unit quaternions the dot product is the cosine of half the angle between them, so
        // the margin of 1e-5 allows about half a degree.
        EXPECT_NEAR(dot, 1.0f, 1e-5f);
    }

    engine::SceneObject* container = nullptr;
    PuzzleCollection pieces;
    std::unique_ptr<PuzzleModel> puzzleModel;
};

// Rotation counts quarter turns. Angle is the same turn in radians, for the shader (3 gives 3 * pi
// / 2 = 4.712), and Euler is in degrees, where only x changes: -90 + 90 * Rotation, so 3 gives
// 180.
struct RotationCase {
    int Rotation;
    float Angle;
    Vector3 Euler;
};

TEST_F(PuzzleItemViewModelTest, BindingTurnsThePieceAndWritesItsAngle) {
    const RotationCase cases[] = {
        {0, 0.0f, {-90.0f, -90.0f, 90.0f}},
        {1, 1.5707964f, {0.0f, -90.0f, 90.0f}},
        {3, 4.712389f, {180.0f, -90.0f, 90.0f}},
    };
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "rotation " << c.Rotation);
        PuzzleItemViewModel& view = AddPiece(ItemOfRotation(c.Rotation));
        ExpectSameRotation(view.GetTransform().Rotation(), engine::QuaternionFromEuler(c.Euler));
        ASSERT_NE(view.Material(), nullptr);
        EXPECT_NEAR(view.Material()->GetFloat("_Angle"), c.Angle, 1e-6f);
        // The mesh is taken from the shape's type, so pieces of one shape share it and differ in
        // their turn and material.
        EXPECT_EQ(view.Renderer()->GetMesh(), view.Model()->PuzzleItemType()->Mesh());
    }
}

TEST_F(PuzzleItemViewModelTest, MaterialCutsTheCellsShareOfThePicture) {
    // Column 2, row 1 of a 4 x 3 puzzle. The tiling is one cell's share, 1/4 by 1/3, and the
    // offset is the cell's index, 2 and 1, not a fraction of the picture. Different column and row
    // values would also show up swapped axes.
    PuzzleItemViewModel& view = AddPiece(Cell(2, 1));

    const engine::Material* material = view.Material();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(view.Renderer()->SharedMaterial(), material);
    EXPECT_EQ(material->GetTexture("_MainTex"), &pictureTexture);
    EXPECT_FLOAT_EQ(material->GetFloat("_TexScale"), 0.5f);
    const Vector4 tiling = material->GetVector("_Tiling");
    EXPECT_FLOAT_EQ(tiling.x, 0.25f);
    EXPECT_NEAR(tiling.y, 0.3333333f, 1e-6f);
    EXPECT_EQ(tiling.z, 0.0f);
    EXPECT_EQ(tiling.w, 0.0f);
    EXPECT_EQ(material->GetVector("_Offset"), Vector4(2.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_NE(material->GetShader(), nullptr) << "the template's piece shader";
    EXPECT_FALSE(view.InBuffer);
    EXPECT_FALSE(view.OnPlace);
}

// The offset is stored in the material. With a shared one, binding the second piece would make the
// first show the same part of the picture.
TEST_F(PuzzleItemViewModelTest, EachPieceHasItsOwnMaterial) {
    PuzzleItemViewModel& a = AddPiece(Cell(0, 0));
    PuzzleItemViewModel& b = AddPiece(Cell(1, 0));
    EXPECT_NE(a.Material(), b.Material());
    EXPECT_EQ(b.Material()->GetVector("_Offset"), Vector4(1.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(PuzzleItemViewModelTest, APieceWithoutAShapeFailsAndGoesBackToThePool) {
    // The cell is valid and only the preset key is unknown, so it is the lookup of the shape that
    // fails.
    const PuzzleStructItem unknown{{"no-such-preset", 0}, {0, 0}};
    EXPECT_THROW(AddPiece(unknown), engine::MissingObjectError);
    // A failed Add has to leave no trace: neither the model nor the view may stay behind, or the
    // counts would be wrong for the rest of the round.
    EXPECT_EQ(pieces.Count(), 0);
    EXPECT_TRUE(pieces.Models().empty());
    EXPECT_EQ(container->GetTransform().ChildCount(), 0)
        << "the failed view is parked, not left on the board";
}

TEST_F(PuzzleItemViewModelTest, ReturningToThePoolReleasesTheMaterial) {
    PuzzleItemViewModel& view = AddPiece(Cell(0, 0));
    const engine::Material* first = view.Material();
    ASSERT_NE(first, nullptr);

    pieces.Clear();

    // The reference is still good after Clear, because the pool parks the object instead of
    // destroying it. It must not hold on to the material, the model or its active state while it
    // waits.
    EXPECT_EQ(view.Material(), nullptr);
    EXPECT_EQ(view.Renderer()->SharedMaterial(), nullptr);
    EXPECT_EQ(view.Model(), nullptr);
    EXPECT_FALSE(view.Object().ActiveSelf());

    // The pool hands the same object out again, with a fresh material of the new binding.
    PuzzleItemViewModel& again = AddPiece(Cell(3, 2));
    EXPECT_EQ(&again, &view);
    ASSERT_NE(again.Material(), nullptr);
    // The offset tells that this is the new binding's material. Comparing addresses would prove
    // nothing, since a new material may be placed where the released one was.
    EXPECT_EQ(again.Material()->GetVector("_Offset"), Vector4(3.0f, 2.0f, 0.0f, 0.0f));
}

TEST_F(PuzzleItemViewModelTest, ToScreenAndBackToSceneSwitchLayerScaleAndCollider) {
    PuzzleItemViewModel& view = AddPiece(Cell(0, 0));
    // Both values differ from what a new piece has, so the checks below can tell a reset scale
    // from an untouched one and show that OnPlace is kept.
    view.OnPlace = true;
    view.GetTransform().SetLocalScale(Vector3(0.4f));

    view.ToScreen();
    EXPECT_EQ(view.Object().Layer(), engine::Layers::UI);
    EXPECT_TRUE(view.InBuffer);
    // With its collider off, a piece in the panel cannot be hit by the board's raycaster, and it
    // does not count as draggable either.
    EXPECT_FALSE(view.Collider()->Enabled());
    EXPECT_FALSE(view.IsDraggable());

    view.ToScene();
    EXPECT_EQ(view.Object().Layer(), engine::Layers::Default);
    EXPECT_FALSE(view.InBuffer);
    EXPECT_TRUE(view.Collider()->Enabled());
    // Coming back to the board sets the scale to one, whatever it was before: here it was 0.4.
    EXPECT_EQ(view.GetTransform().LocalScale(), Vector3(1.0f));
    EXPECT_TRUE(view.OnPlace) << "neither switch touches OnPlace";
}

// A drag on the piece's outline, through input, the event system and the board camera's collider
// raycaster, reaches the piece's three events with the piece itself.
TEST_F(PuzzleItemViewModelTest, DragOnThePieceRaisesItsEvents) {
    PuzzleItemViewModel& view = AddPiece(Cell(0, 0));
    std::vector<std::string> seen;
    // Builds a handler that notes its name. The name is captured by value, because the parameter
    // is gone by the time the event fires; the list and the view outlive the drag and are captured
    // by reference.
    auto record = [&](const char* what) {
        return [&seen, &view, what](PuzzleItemViewModel* piece, engine::PointerEventData&) {
            EXPECT_EQ(piece, &view);
            seen.emplace_back(what);
        };
    };
    view.EventOnBeginDrag.Add(record("begin"));
    view.EventOnDrag.Add(record("drag"));
    view.EventOnEndDrag.Add(record("end"));

    // The drag starts at the piece's centre as the camera projects it, so the press lands on the
    // piece wherever its cell is on the screen.
    const Vector3 centre = camera.WorldToScreenPoint(view.GetTransform().Position());
    fingers.Drag(Vector2(centre), Vector2(centre) + Vector2(80.0f, 0.0f), 4);

    // The number of drag events in between is left open. This check comes first and is fatal,
    // because front and back need a list that is not empty.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), "begin");
    EXPECT_EQ(seen.back(), "end");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "begin"), 1);
}

TEST_F(PuzzleItemViewModelTest, DragEventsWithoutSubscribersDoNothing) {
    PuzzleItemViewModel& view = AddPiece(Cell(0, 0));
    const Vector3 before = view.GetTransform().LocalPosition();
    engine::PointerEventData data;
    view.OnBeginDrag(data);
    view.OnDrag(data);
    view.OnEndDrag(data);
    EXPECT_EQ(view.GetTransform().LocalPosition(), before);
    // Without a subscriber the piece leaves the event unmarked and does not move by itself: moving
    // it is up to whoever listens.
    EXPECT_FALSE(data.Used);
}

}  // namespace
}  // namespace tessera::puzzle::tests
