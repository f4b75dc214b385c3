/*
 * Casts rays from a fixed orthographic camera through screen points and checks which colliders
 * they meet. The tests name points in board units; Screen turns them into pixels, and Under runs
 * the raycaster on a fresh event and returns its hits. Objects are changed between two calls of
 * Under with no frame in between, so a query has to work from the objects' present state. The last
 * test calls the ray and triangle function directly, without a scene.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/BoxCollider.h"
#include "engine/input/ColliderRaycaster.h"
#include "engine/input/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

using namespace tessera::engine;

namespace {

// A piece mesh as the generator lays it out: the face in the mesh's x-z plane, here a 2x2 square
// with one tab sticking out along +x (x 1..1.5, z -0.3..0.3).
std::unique_ptr<Mesh> SquareWithTab() {
    // Eight corners make four triangles, two for the square and two for the tab. The tab has its
    // own corners on the line x = 1, where it meets the square.
    auto mesh = std::make_unique<Mesh>();
    mesh->SetPositions({{-1, 0, -1},
                        {1, 0, -1},
                        {1, 0, 1},
                        {-1, 0, 1},
                        {1, 0, -0.3f},
                        {1.5f, 0, -0.3f},
                        {1.5f, 0, 0.3f},
                        {1, 0, 0.3f}});
    mesh->SetIndices({0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});
    return mesh;
}

// The board camera: looking along +z from z = -10, 72 pixels to the unit on a 1280x720 screen.
class ColliderTest : public ::testing::Test {
protected:
    // An orthographic size of 5 is half the view's height, so 10 units fill 720 pixels, which
    // gives the 72 pixels to the unit that Screen counts with.
    ColliderTest() {
        camera.SetTargetSize(1280, 720);
        camera.OrthographicSize = 5.0f;
        camera.Position = {0, 0, -10};
    }

    std::vector<RaycastResult> Under(Vector2 screen) {
        PointerEventData data;
        data.Position = screen;
        std::vector<RaycastResult> results;
        raycaster.Raycast(data, results);
        return results;
    }
    // The camera looks at the board's origin, which is therefore the screen's centre, and y grows
    // upwards: board (2, 1) is pixel (784, 432).
    static Vector2 Screen(float boardX, float boardY) {
        return {640.0f + boardX * 72.0f, 360.0f + boardY * 72.0f};
    }

    Scene scene;
    Camera camera;
    // Built from the camera, so it has to be declared after it.
    ColliderRaycaster raycaster{camera};
    // The fixture owns the mesh; colliders and renderers get a plain pointer to it.
    std::unique_ptr<Mesh> mesh = SquareWithTab();
};

// Turned by r quarter turns, the tab points along board +x, +y, -x, -y.
struct TabCase {
    int R;
    Vector2 Along;   // board direction of the tab
    // The outline is the same on both sides of the tab, so the sign of this direction makes no
    // difference to the hits.
    Vector2 Across;  // board direction across it
};

class RotatedPieceTest : public ColliderTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(RotatedPieceTest, TabIsHitAndJustOutsideTheOutlineIsMissed) {
    const auto& c = GetParam();
    SceneObject& piece = scene.CreateObject("Piece");
    piece.GetTransform().SetLocalPosition({2.0f, 1.0f, 0.0f});
    // At R = 0 these angles stand the mesh up from its x-z plane to face the camera with the tab
    // along +x; each step of R adds 90 degrees to the first angle.
    piece.GetTransform().SetLocalEulerAngles({c.R * 90.0f - 90.0f, -90.0f, 90.0f});
    piece.AddComponent<MeshCollider>(mesh.get());
    const Vector2 centre(2.0f, 1.0f);
    // Takes a point relative to the piece, along the tab and across it, so the same numbers serve
    // the four turns. With R = 1, at(1.4, 0.2) is board (2.2, 2.4).
    auto at = [&](float along, float across) {
        const Vector2 board = centre + c.Along * along + c.Across * across;
        return Screen(board.x, board.y);
    };

    const auto tab = Under(at(1.4f, 0.2f));
    ASSERT_EQ(tab.size(), 1u);
    EXPECT_EQ(tab[0].Object, &piece);
    EXPECT_NEAR(tab[0].Distance, 10.0f, 1e-3f);
    EXPECT_NEAR(tab[0].WorldPosition.z, 0.0f, 1e-4f);
    EXPECT_EQ(Under(at(0.0f, 0.0f)).size(), 1u);  // the body
    EXPECT_TRUE(Under(at(1.6f, 0.0f)).empty());   // beyond the tab's tip
    // The mesh's bounds reach 1.5 along and 1 across, so this point lies within them. Only a test
    // against the triangles can miss here.
    EXPECT_TRUE(Under(at(1.25f, 0.4f)).empty());  // beside the tab, inside the bounds
    EXPECT_TRUE(Under(at(-1.1f, 0.0f)).empty());  // the side without a tab
}

INSTANTIATE_TEST_SUITE_P(QuarterTurns, RotatedPieceTest,
                         ::testing::Values(TabCase{0, {1, 0}, {0, 1}}, TabCase{1, {0, 1}, {1, 0}},
                                           TabCase{2, {-1, 0}, {0, 1}}, TabCase{3, {0, -1}, {1, 0}}));

TEST_F(ColliderTest, NearestHitComesFirstAndInactiveOrHiddenLayersAreSkipped) {
    // Far is created before Near, so the order of the hits can't be the order of creation.
    SceneObject& far = scene.CreateObject("Far");
    far.GetTransform().SetLocalEulerAngles({-90.0f, -90.0f, 90.0f});
    far.AddComponent<MeshCollider>(mesh.get());
    SceneObject& near = scene.CreateObject("Near");
    near.GetTransform().SetLocalPosition({0.5f, 0.0f, -0.2f});
    near.AddComponent<BoxCollider>(Vector3(0.0f), Vector3(1.0f, 1.0f, 0.1f));
    auto hits = Under(Screen(0.5f, 0.0f));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].Object, &near);
    // The box's centre is at z = -0.2 and it is 0.1 deep, so its front face is 0.25 nearer than
    // the board: 9.75 from the camera.
    EXPECT_NEAR(hits[0].Distance, 10.0f - 0.2f - 0.05f, 1e-3f);
    EXPECT_EQ(hits[1].Object, &far);

    near.SetActive(false);
    hits = Under(Screen(0.5f, 0.0f));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].Object, &far);
    // Near is still inactive, so taking Far's layer out of the mask leaves nothing to hit.
    camera.CullingMask = ~Camera::LayerBit(far.Layer());
    EXPECT_TRUE(Under(Screen(0.5f, 0.0f)).empty());
}

TEST_F(ColliderTest, MovedPieceAndChangedMeshAreSeenAtOnce) {
    SceneObject& piece = scene.CreateObject("Piece");
    piece.GetTransform().SetLocalEulerAngles({-90.0f, -90.0f, 90.0f});
    auto& collider = piece.AddComponent<MeshCollider>(mesh.get());
    EXPECT_EQ(Under(Screen(0, 0)).size(), 1u);
    piece.GetTransform().SetLocalPosition({4.0f, 0.0f, 0.0f});
    EXPECT_TRUE(Under(Screen(0, 0)).empty());
    EXPECT_EQ(Under(Screen(4, 0)).size(), 1u);
    auto bigger = SquareWithTab();
    auto positions = bigger->Positions();
    for (auto& p : positions) {
        p *= 3.0f;
    }
    bigger->SetPositions(positions);
    collider.SetSharedMesh(bigger.get());
    // Three times the size, the square reaches from x = 1 to 7 around the piece at 4. The old mesh
    // ended at 5.5 with its tab, so a hit at 6.5 proves that the new one is in use.
    EXPECT_EQ(Under(Screen(6.5f, 0)).size(), 1u);
    collider.SetSharedMesh(nullptr);
    EXPECT_TRUE(Under(Screen(4, 0)).empty());
}

TEST_F(ColliderTest, WithoutAMeshOfItsOwnItUsesWhatTheRendererDraws) {
    SceneObject& piece = scene.CreateObject("Piece");
    piece.GetTransform().SetLocalEulerAngles({-90.0f, -90.0f, 90.0f});
    piece.AddComponent<MeshCollider>();
    EXPECT_TRUE(Under(Screen(1.25f, 0)).empty());  // nothing to collide with yet
    auto& renderer = piece.AddComponent<MeshRenderer>();
    renderer.SetMesh(mesh.get());
    EXPECT_EQ(Under(Screen(1.25f, 0)).size(), 1u);  // the tab
    auto square = Mesh::Quad({2.0f, 2.0f});         // no tab, and in the x-y plane: seen edge-on
    renderer.SetMesh(square.get());
    EXPECT_TRUE(Under(Screen(1.25f, 0)).empty());
    // Even the centre misses, because the ray runs within the quad's plane.
    EXPECT_TRUE(Under(Screen(0, 0)).empty());
}

TEST_F(ColliderTest, BoxTurnsAndScalesWithItsObject) {
    SceneObject& box = scene.CreateObject("Box");
    box.GetTransform().SetLocalScale({2.0f, 1.0f, 1.0f});
    box.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});  // the long side now runs along y
    box.AddComponent<BoxCollider>(Vector3(0.0f), Vector3(1.0f, 1.0f, 1.0f));
    // The box is 2 long in y and 1 wide in x after the turn, so 0.9 is inside the half-length of 1
    // but outside the half-width of 0.5. Leaving out either the scale or the turn would make this
    // miss.
    EXPECT_EQ(Under(Screen(0.0f, 0.9f)).size(), 1u);
    EXPECT_TRUE(Under(Screen(0.9f, 0.0f)).empty());
}

TEST(RayTriangleTest, HitsBothFacesAndMissesEdgeOnAndBehind) {
    const Vector3 a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    EXPECT_NEAR(*RayTriangleDistance({{0.2f, 0.2f, -5}, {0, 0, 1}}, a, b, c, 100), 5.0f, 1e-5f);
    EXPECT_NEAR(*RayTriangleDistance({{0.2f, 0.2f, 5}, {0, 0, -1}}, a, b, c, 100), 5.0f, 1e-5f);
    EXPECT_FALSE(RayTriangleDistance({{0.2f, 0.2f, -5}, {0, 0, 1}}, a, b, c, 4.0f));  // out of reach
    EXPECT_FALSE(RayTriangleDistance({{0.2f, 0.2f, 5}, {0, 0, 1}}, a, b, c, 100));    // behind the origin
    EXPECT_FALSE(RayTriangleDistance({{-1, 0.2f, 0}, {1, 0, 0}}, a, b, c, 100));      // in its plane
    // A point is inside this triangle while x + y is at most 1; here the sum is 1.2.
    EXPECT_FALSE(RayTriangleDistance({{0.6f, 0.6f, -5}, {0, 0, 1}}, a, b, c, 100));   // past the diagonal
}

}  // namespace
