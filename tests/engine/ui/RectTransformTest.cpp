// Rectangles placed by anchors, pivot, offset and size delta, read back at once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/SceneTemplate.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/engine/ui/UiTree.h"

namespace tessera::engine::test {

namespace {

// One row of the placement table: the anchors, pivot, offset and size delta to apply, and the
// rectangle they must give in the parent's space.
struct PlacementCase {
    const char* Name;
    Placement Placed;
    Rect Expected;  // in a 400 x 300 parent whose pivot is its centre
};

class RectPlacementTest : public testing::TestWithParam<PlacementCase> {};

// The parent spans -200 to 200 across and -150 to 150 up, and a rectangle is left, bottom, width,
// height. In the first case the pivot lands at (10, 20), so the left edge is 10 - 50 = -40 and the
// bottom 20 - 25 = -5. With stretched anchors the size delta is added to the anchored span: 400 -
// 20 = 380 wide and 300 - 40 = 260 high.
const PlacementCase PlacementCases[] = {
    {"centre anchors, centre pivot",
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}},
     {-40, -5, 100, 50}},
    {"lower-left anchor and pivot", {{0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10}}, {-195, -145, 10, 10}},
    {"stretched with insets", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}}, {-190, -130, 380, 260}},
    {"upper-right anchor and pivot", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}}, {140, 90, 50, 50}},
    {"stretched along the top edge", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60}}, {-200, 90, 400, 60}},
    {"pivot off centre moves the rectangle",
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {0, 0}, {100, 100}},
     {-25, -75, 100, 100}},
};

}  // namespace

// Reads the child's rectangle straight after adding it, with no layout pass in between, so
// placement must not depend on one.
TEST_P(RectPlacementTest, AnchorsPivotAndSizePlaceTheRectangle) {
    UiTree tree;
    RectTransform& parent =
        tree.Add("Parent", tree.Root(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300}});
    RectTransform& child = tree.Add("Child", parent, GetParam().Placed);
    ExpectRect(GetParam().Expected, UiTree::InParent(child));
}

INSTANTIATE_TEST_SUITE_P(Cases, RectPlacementTest, testing::ValuesIn(PlacementCases),
                         [](const testing::TestParamInfo<PlacementCase>& param) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them unique, so two case names must not differ in
                             // punctuation alone. "stretched with insets" becomes
                             // stretched_with_insets.
                             std::string name = param.param.Name;
                             for (char& c : name) {
                                 // isalnum is undefined for negative values, which a plain char
                                 // can hold, hence the cast.
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

TEST(RectTransformTest, SizesAreRightAsSoonAsMadeAndWhenTheParentChanges) {
    UiTree tree;
    RectTransform& parent =
        tree.Add("Parent", tree.Root(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300}});
    RectTransform& child = tree.Add("Child", parent, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, 0}});
    // The child stretches over the whole parent, so its size is the parent's plus the size delta:
    // 400 - 100 = 300 wide and 300 + 0 high.
    EXPECT_EQ(Vector2(300, 300), child.Size());

    parent.SetSizeDelta({800, 200});
    EXPECT_EQ(Vector2(700, 200), child.Size());

    child.SetSizeWithCurrentAnchors(RectAxis::Horizontal, 120.0f);
    EXPECT_EQ(120.0f, child.Width());
    // Setting a size on stretched anchors rewrites only the size delta: 120 - 800 = -680. The
    // height below becomes 50 - 200 = -150 in the same way.
    EXPECT_EQ(-680.0f, child.SizeDelta().x);
    child.SetSizeWithCurrentAnchors(RectAxis::Vertical, 50.0f);
    EXPECT_EQ(Vector2(120, 50), child.Size());
    // The anchors stay: the child keeps stretching with its parent around the new size.
    parent.SetSizeDelta({900, 300});
    // The stored deltas apply to the new parent size: 900 - 680 = 220 and 300 - 150 = 150.
    EXPECT_EQ(Vector2(220, 150), child.Size());
}

TEST(RectTransformTest, OffsetsMoveOneEdgeOnly) {
    UiTree tree;
    RectTransform& parent =
        tree.Add("Parent", tree.Root(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300}});
    RectTransform& child = tree.Add("Child", parent, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // The minimum offset moves the left and bottom edges from their anchors, the maximum offset
    // the right and top ones. The edges go to -190 and -130, then to 170 and 110, which makes 360
    // x 240. Reading both offsets back shows that the second call left the first one's edges
    // alone.
    child.SetOffsetMin({10, 20});
    child.SetOffsetMax({-30, -40});
    ExpectRect({-190, -130, 360, 240}, UiTree::InParent(child));
    EXPECT_EQ(Vector2(10, 20), child.OffsetMin());
    EXPECT_EQ(Vector2(-30, -40), child.OffsetMax());
}

TEST(RectTransformTest, WorldCornersFollowTheTransformChain) {
    UiTree tree;
    RectTransform& parent =
        tree.Add("Parent", tree.Root(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {400, 300}});
    parent.GetTransform().SetLocalScale({2, 2, 1});
    RectTransform& child =
        tree.Add("Child", parent, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 20}, {30, 40}});
    // The child's pivot is its lower-left corner, at (10, 20) in the parent. The parent's scale of
    // 2 and its shift of 100 take that to (120, 40), and the 30 x 40 size becomes 60 x 80. Corners
    // run clockwise from the bottom left, and other tests rely on index 2 being the top right.
    const auto corners = child.GetWorldCorners();
    EXPECT_EQ(Vector3(120, 40, 0), corners[0]);   // bottom left
    EXPECT_EQ(Vector3(120, 120, 0), corners[1]);  // top left
    EXPECT_EQ(Vector3(180, 120, 0), corners[2]);  // top right
    EXPECT_EQ(Vector3(180, 40, 0), corners[3]);   // bottom right
}

TEST(RectTransformTest, ScreenPointInsideTheRectangleAsTheCameraSeesIt) {
    UiTree tree(960, 540);  // half the design size: a screen pixel is two canvas units
    Camera camera;
    tree.Canvas->SetWorldCamera(&camera);
    camera.SetTargetSize(960, 540);
    RectTransform& button =
        tree.Add("Button", tree.Root(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
    // 200 canvas units are 100 screen pixels around the screen's centre (480, 270).
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(button, {480, 270}, &camera));
    // The button covers 430 to 530 across and 245 to 295 up on the screen. The probes sit a pixel
    // inside and a pixel outside these edges, so a scale that is slightly off shows up.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(button, {529, 294}, &camera));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(button, {531, 270}, &camera));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(button, {480, 296}, &camera));
    // Ten pixels right of and ten below the centre, with screen y pointing up; at two canvas units
    // per pixel that is (20, -20) from the button's central pivot.
    const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(button, {490, 260}, &camera);
    ASSERT_TRUE(local.has_value());
    EXPECT_NEAR(20.0f, local->x, 1e-3f);
    EXPECT_NEAR(-20.0f, local->y, 1e-3f);
}

// The canvas is 1080 units high for every window here, and its width follows the aspect ratio. A
// 1000 x 1000 window gives a scale of 1000 / 1080 and a canvas 1000 / scale = 1080 wide, so narrow
// windows lose width rather than shrink the content.
TEST(RectTransformTest, CanvasKeepsItsHeightAndScalesWithTheWindowHeight) {
    struct Case {
        int Width, Height;
        Vector2 Expected;
        float Scale;
    };
    const Case cases[] = {{1920, 1080, {1920, 1080}, 1.0f},
                          {1280, 720, {1920, 1080}, 2.0f / 3.0f},
                          {2560, 1080, {2560, 1080}, 1.0f},
                          {1000, 1000, {1080, 1080}, 1.0f / 1.08f},
                          {3840, 1080, {3840, 1080}, 1.0f}};
    UiTree tree;
    RectTransform& stretched =
        tree.Add("Full", tree.Root(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height));
        tree.Canvas->SetScreenSize(c.Width, c.Height);
        EXPECT_NEAR(c.Expected.x, tree.Root().Width(), 0.01f);
        EXPECT_NEAR(c.Expected.y, tree.Root().Height(), 0.01f);
        EXPECT_NEAR(c.Scale, tree.Canvas->ScaleFactor(), 1e-5f);
        // The stretched child is never touched after its creation, so its width shows that a
        // canvas resize reaches the children by itself.
        EXPECT_NEAR(c.Expected.x - 40.0f, stretched.Width(), 0.01f);
    }
}

TEST(RectTransformTest, FittedCameraShowsTheCanvasEdgeToEdge) {
    UiTree tree(1280, 720);
    Camera camera;
    camera.SetTargetSize(1280, 720);
    tree.Canvas->SetWorldCamera(&camera);
    RectTransform& corner = tree.Add("Corner", tree.Root(), {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10}});
    // Anchors and pivot at (1, 1) put this rectangle's top-right corner exactly on the canvas's,
    // so it must project to the last edge of the screen, (1280, 720).
    const Vector2 screen = RectTransformUtility::WorldToScreenPoint(&camera, corner.GetWorldCorners()[2]);
    EXPECT_NEAR(1280.0f, screen.x, 0.01f);
    EXPECT_NEAR(720.0f, screen.y, 0.01f);
}

// A size delta left out of a template depends on the anchors, axis by axis: zero where they
// stretch, the default 100 where they meet in a point. Strip shows both at once, 1920 wide and 100
// high.
TEST(RectTransformTest, ATemplateRectangleWithoutASizeFillsWhatItsAnchorsStretchOver) {
    // A screen that stretches over the whole canvas, a header along its top edge (stretched
    // across, 200 tall) and a fixed square left at the default size.
    const auto document = nlohmann::json::parse(R"({
      "name": "Screen", "layer": "UI",
      "components": [{"type": "RectTransform", "fields": {"AnchorMin": [0, 0], "AnchorMax": [1, 1]}}],
      "children": [
        {"name": "Header", "layer": "UI", "components": [
          {"type": "RectTransform", "fields": {"AnchorMin": [0, 1], "AnchorMax": [1, 1], "Pivot": [0.5, 1],
                                                "SizeDelta": [0, 200]}}]},
        {"name": "Strip", "layer": "UI", "components": [
          {"type": "RectTransform", "fields": {"AnchorMin": [0, 0], "AnchorMax": [1, 0], "Pivot": [0.5, 0]}}]},
        {"name": "Square", "layer": "UI", "components": [{"type": "RectTransform"}]}
      ]
    })");
    UiTree tree;
    auto blueprint = SceneTemplate::Parse("Tests/Screen", document);
    SceneObject& screen = blueprint->Instantiate(&tree.Root().GetTransform());
    const auto child = [&screen](const char* name) -> const RectTransform& {
        return *RectTransform::Of(screen.GetTransform().Find(name)->Object());
    };
    EXPECT_EQ(Vector2(1920, 1080), RectTransform::Of(screen)->Size());
    // An explicit size delta is taken as given: 0 on the stretched axis keeps the full 1920, and
    // 200 is the height itself because both anchors share the top edge.
    EXPECT_EQ(Vector2(1920, 200), child("Header").Size());
    // Stretched across: exactly the parent's width; the fixed height keeps the default.
    EXPECT_EQ(Vector2(1920, 100), child("Strip").Size());
    // No fields at all, so both axes are unstretched and take the default.
    EXPECT_EQ(Vector2(100, 100), child("Square").Size());
}

}  // namespace tessera::engine::test
