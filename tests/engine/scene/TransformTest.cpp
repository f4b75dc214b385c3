/*
 * Checks the geometry and the tree order of transforms: Euler angle conversion, the composition of
 * parent and child placement, reparenting, sibling order and the hooks that reparenting sets off.
 * Rotations are mostly judged by where they take the point (1, 2, 3), whose unequal coordinates
 * reveal swapped axes and wrong signs. Transforms are made through a scene, which owns their
 * objects, so the tests hold plain references. Within a test the steps build on one another, and
 * the expected lists depend on the moves made before them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "engine/scene/EulerAngles.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "tests/engine/scene/HookRecorder.h"

namespace glm {
// Readable failures for vectors.
inline void PrintTo(const vec3& v, std::ostream* out) {
    *out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace glm

namespace tessera::engine {
namespace {

using ::testing::ElementsAre;

// Measures the length of the difference, so small errors on several axes add up. For angles the
// same limit means 0.0001 degrees.
MATCHER_P(Near, expected, "") {
    return glm::length(arg - expected) < 1e-4f;
}

class TransformTest : public ::testing::Test {
protected:
    Transform& Make(const std::string& name, Transform* parent = nullptr) {
        return scene.CreateObject(name, parent).GetTransform();
    }
    // Reads the names in sibling order, so a whole arrangement can be compared in one line.
    static std::vector<std::string> ChildNames(const Transform& t) {
        std::vector<std::string> names;
        for (int i = 0; i < t.ChildCount(); ++i) {
            names.push_back(t.GetChild(i)->Object().Name);
        }
        return names;
    }

    Scene scene;
};

// For r = 0..3 the rotation (r * 90 - 90, -90, 90) lays a piece into the board plane turned by r
// counter-clockwise quarter turns: local (a, b, c) lands at the listed world point.
struct EulerCase {
    int R;
    Vector3 Expected;  // for the local point (a, b, c) = (1, 2, 3)
};

class EulerTableTest : public ::testing::TestWithParam<EulerCase> {};

// The piece has no parent, offset or scale, so TransformPoint reduces to the rotation and must
// agree with the bare quaternion.
TEST_P(EulerTableTest, BoardRotationMapsPointsAsTheTableSays) {
    const auto& c = GetParam();
    Scene scene;
    Transform& t = scene.CreateObject("piece").GetTransform();
    // The results fit turns about z, then x, then y. For R = 0 the angles are (-90, -90, 90): (1,
    // 2, 3) goes to (-2, 1, 3) about z, to (-2, 3, -1) about x, and to (1, 3, -2) about y.
    t.SetLocalEulerAngles({c.R * 90.0f - 90.0f, -90.0f, 90.0f});
    EXPECT_THAT(t.TransformPoint({1, 2, 3}), Near(c.Expected));
    EXPECT_THAT(QuaternionFromEuler({c.R * 90.0f - 90.0f, -90.0f, 90.0f}) * Vector3(1, 2, 3),
                Near(c.Expected));
}

INSTANTIATE_TEST_SUITE_P(QuarterTurns, EulerTableTest,
                         ::testing::Values(EulerCase{0, {1, 3, -2}},     // (a, c, -b)
                                           EulerCase{1, {-3, 1, -2}},    // (-c, a, -b)
                                           EulerCase{2, {-1, -3, -2}},   // (-a, -c, -b)
                                           EulerCase{3, {3, -1, -2}}));  // (c, -a, -b)

// One axis at a time, so a wrong sense of rotation is not mixed up with a wrong order of the
// turns.
TEST(EulerAnglesTest, SingleAxesTurnTheWayTheFrameSays) {
    // About z: x towards y; about x: y towards z; about y: z towards x.
    EXPECT_THAT(QuaternionFromEuler({0, 0, 90}) * Vector3(1, 0, 0), Near(Vector3(0, 1, 0)));
    EXPECT_THAT(QuaternionFromEuler({90, 0, 0}) * Vector3(0, 1, 0), Near(Vector3(0, 0, 1)));
    EXPECT_THAT(QuaternionFromEuler({0, 90, 0}) * Vector3(0, 0, 1), Near(Vector3(1, 0, 0)));
}

TEST(EulerAnglesTest, AnglesReadBackAsTheyWereSet) {
    // An angle triple is not unique: (100, 0, 0) is the same rotation as (80, 180, 180). The x
    // angles here stay within 90 degrees of zero so that the very same numbers can be expected
    // back. 350 also has to return as 350, not as -10.
    const Vector3 cases[] = {{10, 20, 30}, {350, 45, 120}, {0, 270, 90}, {80, 10, 200}};
    for (const auto& degrees : cases) {
        const Vector3 back = EulerFromQuaternion(QuaternionFromEuler(degrees));
        // Compares the rotations themselves first, which must hold whatever triple was chosen to
        // express them.
        EXPECT_THAT(QuaternionFromEuler(back) * Vector3(1, 2, 3),
                    Near(QuaternionFromEuler(degrees) * Vector3(1, 2, 3)));
        EXPECT_THAT(back, Near(degrees));
    }
    // At x = 90 the rotation is still reproduced, with z reported as 0.
    const Vector3 gimbal = EulerFromQuaternion(QuaternionFromEuler({90, 30, 40}));
    // With x at 90 the y and z turns share one axis, and just their difference counts. All of it
    // is put into y: 30 - 40 = -10 degrees, the same as 350, with z left at 0.
    EXPECT_NEAR(gimbal.z, 0.0f, 1e-3f);
    EXPECT_THAT(QuaternionFromEuler(gimbal) * Vector3(1, 2, 3),
                Near(QuaternionFromEuler({90, 30, 40}) * Vector3(1, 2, 3)));
}

TEST_F(TransformTest, WorldMatrixComposesParentsAndConvertsPointsBothWays) {
    Transform& parent = Make("parent");
    Transform& child = Make("child", &parent);
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 0, 90});
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({1, 0, 0});
    // Scale comes first, then rotation, then offset: (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0),
    // then (10, 2, 0).
    EXPECT_THAT(child.Position(), Near(Vector3(10, 2, 0)));
    // The child's own offset is added before the parent acts: (0, 1, 0) becomes (1, 1, 0), then
    // (2, 2, 0), then (-2, 2, 0), then (8, 2, 0).
    EXPECT_THAT(child.TransformPoint({0, 1, 0}), Near(Vector3(8, 2, 0)));
    EXPECT_THAT(child.InverseTransformPoint({8, 2, 0}), Near(Vector3(0, 1, 0)));
    // A direction is rotated and keeps its length, while a vector is scaled too; neither takes the
    // offset.
    EXPECT_THAT(child.TransformDirection({1, 0, 0}), Near(Vector3(0, 1, 0)));
    EXPECT_THAT(child.TransformVector({1, 0, 0}), Near(Vector3(0, 2, 0)));
    EXPECT_THAT(child.LossyScale(), Near(Vector3(2, 2, 2)));

    // A change to the parent reaches the cached world matrix of the child.
    const auto version = child.WorldVersion();
    parent.SetLocalPosition({0, 0, 5});
    // The version must differ although the child itself was not touched; code that compares
    // versions relies on this to notice a moved ancestor.
    EXPECT_NE(child.WorldVersion(), version);
    EXPECT_THAT(child.Position(), Near(Vector3(0, 2, 5)));
    child.SetPosition({1, 1, 1});
    EXPECT_THAT(child.Position(), Near(Vector3(1, 1, 1)));
    // The way back through the parent: (1, 1, 1) less (0, 0, 5) is (1, 1, -4), turned back by 90
    // degrees (1, -1, -4), and halved (0.5, -0.5, -2).
    EXPECT_THAT(child.LocalPosition(), Near(Vector3(0.5f, -0.5f, -2)));
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOrLocalPlacement) {
    Transform& board = Make("board");
    board.SetLocalPosition({5, 5, 0});
    board.SetLocalEulerAngles({0, 0, 90});
    board.SetLocalScale({2, 2, 2});
    Transform& piece = Make("piece");
    piece.SetLocalPosition({1, 2, 3});
    piece.SetLocalEulerAngles({0, 30, 0});

    const Vector3 worldBefore = piece.Position();
    // A point away from the origin also reveals changes in rotation and scale, which the position
    // alone would hide.
    const Vector3 pointBefore = piece.TransformPoint({1, 1, 1});
    piece.SetParent(&board, true);
    EXPECT_EQ(piece.Parent(), &board);
    EXPECT_THAT(piece.Position(), Near(worldBefore));
    EXPECT_THAT(piece.TransformPoint({1, 1, 1}), Near(pointBefore));
    // Under a parent of scale 2 the local scale has to be 0.5 for the piece to keep its size.
    EXPECT_THAT(piece.LocalScale(), Near(Vector3(0.5f, 0.5f, 0.5f)));

    Transform& other = Make("other");
    piece.SetLocalPosition({1, 0, 0});
    // With false the local numbers stay and the world placement follows the new parent, which here
    // sits at the origin.
    piece.SetParent(&other, false);
    EXPECT_THAT(piece.LocalPosition(), Near(Vector3(1, 0, 0)));
    EXPECT_THAT(piece.Position(), Near(Vector3(1, 0, 0)));
    piece.SetParent(nullptr, false);
    EXPECT_EQ(piece.Parent(), nullptr);
    // Both former parents must have let go of the piece.
    EXPECT_EQ(board.ChildCount(), 0);
    EXPECT_EQ(other.ChildCount(), 0);
}

TEST_F(TransformTest, SetParentRefusesItsOwnDescendant) {
    Transform& a = Make("a");
    Transform& b = Make("b", &a);
    // Hanging a transform below its own descendant would close a loop in the tree and cut it off
    // from the roots.
    EXPECT_THROW(a.SetParent(&b), std::invalid_argument);
    EXPECT_THROW(a.SetParent(&a), std::invalid_argument);
    // The refused calls must leave the old link as it was.
    EXPECT_EQ(b.Parent(), &a);
}

TEST_F(TransformTest, SiblingIndexOperations) {
    Transform& container = Make("container");
    for (const char* name : {"p0", "p1", "p2", "p3"}) {
        Make(name, &container);
    }
    Transform& p1 = *container.GetChild(1);
    EXPECT_EQ(p1.GetSiblingIndex(), 1);
    p1.SetAsLastSibling();
    EXPECT_THAT(ChildNames(container), ElementsAre("p0", "p2", "p3", "p1"));
    EXPECT_EQ(p1.GetSiblingIndex(), 3);
    p1.SetSiblingIndex(0);
    EXPECT_THAT(ChildNames(container), ElementsAre("p1", "p0", "p2", "p3"));
    // The index is the place after the move: p0 is taken out, leaving p1, p2, p3, and goes back in
    // at 2, giving p1, p2, p0, p3.
    container.GetChild(1)->SetSiblingIndex(2);
    EXPECT_THAT(ChildNames(container), ElementsAre("p1", "p2", "p0", "p3"));
    // An index past the end means the last place, and the negative one below means the first.
    container.GetChild(0)->SetSiblingIndex(99);
    EXPECT_THAT(ChildNames(container), ElementsAre("p2", "p0", "p3", "p1"));
    container.GetChild(3)->SetSiblingIndex(-5);
    EXPECT_THAT(ChildNames(container), ElementsAre("p1", "p2", "p0", "p3"));
    // Moving under the same parent again makes it the last sibling.
    container.GetChild(0)->SetParent(&container);
    EXPECT_THAT(ChildNames(container), ElementsAre("p2", "p0", "p3", "p1"));
    EXPECT_EQ(container.Find("p3"), container.GetChild(2));
    // Transforms without a parent have a sibling index too, counted among the scene's roots.
    EXPECT_EQ(scene.GetRoot(0).GetTransform().GetSiblingIndex(), 0);
}

TEST_F(TransformTest, ReparentingUnderInactiveParentDeactivatesAndBack) {
    std::vector<std::string> journal;
    Transform& hidden = Make("hidden");
    hidden.Object().SetActive(false);
    Transform& shown = Make("shown");
    Transform& piece = Make("piece", &shown);
    piece.Object().AddComponent<test::HookRecorder>(&journal);
    shown.Object().AddComponent<test::HookRecorder>(&journal);
    journal.clear();
    piece.SetParent(&hidden, false);
    // The piece is already inactive when the parent change would be announced, so it gets no
    // ParentChanged. The old parent is active and hears that its children changed.
    EXPECT_THAT(journal, ElementsAre("piece.Deactivated", "shown.ChildrenChanged"));
    EXPECT_FALSE(piece.Object().ActiveInHierarchy());
    journal.clear();
    piece.SetParent(&shown, false);
    // On the way back activation comes first, so the piece is able to receive ParentChanged as
    // well.
    EXPECT_THAT(journal, ElementsAre("piece.Activated", "piece.ParentChanged", "shown.ChildrenChanged"));
}

}  // namespace
}  // namespace tessera::engine
