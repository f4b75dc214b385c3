// The board camera on the real loop with scripted input: framing, the finger's pan tolerance, the
// pinch clamp, the pan bounds, the lock, the finishing move, and the desktop's wheel, buttons,
// keys and window resizes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneTemplate.h"
#include "puzzle/board/PuzzleCameraController.h"
#include "tests/puzzle/board/BoardFixture.h"

namespace tessera::puzzle::tests {
namespace {

using engine::Vector2;
using engine::Vector3;

// The owner the controller asks for permission to move and for the share of the screen the side
// panel covers. Tests write Free and SidePanel directly; a changed value takes effect in the
// frames run after the write, so set it before RunFrames.
class Owner : public IPuzzleCameraOwner {
public:
    bool CanMove() const override { return Free; }
    float SidePanelViewportWidth() const override { return SidePanel; }
    bool Free = true;
    float SidePanel = 0.25f;
};

// The x size doubles as the closest zoom: an orthographic size of 2 shows 4 world units, two
// cells, from top to bottom.
constexpr Vector2 Cell{2.0f, 2.0f};

class PuzzleCameraControllerTest : public BoardFixture {
protected:
    // The rig comes from a template, and the controller, the content and the background are looked
    // up in it by path, so renaming a node in the template breaks these lookups. Init comes last
    // and hands over the address of the owner member, which the tests go on changing afterwards.
    PuzzleCameraControllerTest() {
        rig = &engine::SceneTemplate::Instantiate("Tests/Board/CameraRig", nullptr);
        controller = rig->GetTransform().Find("Controller")->Object().GetComponent<PuzzleCameraController>();
        content = rig->GetTransform().Find("Content");
        background =
            rig->GetTransform().Find("Content/Background")->Object().GetComponent<engine::MeshRenderer>();
        controller->Init(&owner);
    }

    engine::Camera& BoardCamera() const { return controller->Camera(); }
    // A pan shows up as the content's local position: the board moves under the camera, so a
    // finger going right makes x grow.
    Vector3 ContentPosition() const { return content->LocalPosition(); }
    void RunFrames(int count) { fingers.RunFrames(count); }
    Vector2 ScreenCentre() const { return {640.0f, 360.0f}; }

    // A board of 12 x 8 world units (padded 13 x 9), zoomed in to the closest size.
    void FrameZoomedIn() {
        // The padded width 13 over the 75 % left of the panel is 17.33, and on 16:9 that gives a
        // height of 9.75 and a framed size of 4.875. Twenty wheel steps would bring it to 4.875 *
        // 0.85^20, about 0.19, so the lower clamp decides and the size lands exactly on 2.
        controller->SetViewportSize({12.0f, 8.0f}, Cell, 0.25f);
        // The wheel zooms about the pointer, so the pointer is put at the screen centre first;
        // otherwise the zoom would also shift the board.
        fingers.Hover(ScreenCentre());
        fingers.Wheel(20.0f);
        RunFrames(1);
        // ASSERT_ macros leave the function with a plain return, so this helper has to return
        // void.
        ASSERT_FLOAT_EQ(BoardCamera().OrthographicSize, Cell.x);
    }

    Owner owner;
    engine::SceneObject* rig = nullptr;
    PuzzleCameraController* controller = nullptr;
    engine::Transform* content = nullptr;
    engine::MeshRenderer* background = nullptr;
};

// One framing and its result. ExpectedSize is the whole visible area in world units, and
// ExpectedShift is how far the content moves left to make room for the panel.
struct FramingCase {
    const char* Name;
    Vector2 WorldSize;
    float SidePanel;
    Vector2 ExpectedSize;
    float ExpectedShift;
};

// A 1280 x 720 screen (aspect 16:9) with padding (1, 1).
TEST_F(PuzzleCameraControllerTest, FramingFitsThePaddedBoardLeftOfThePanel) {
    // The shift is half the panel's part of the widened board, not of the view: 12 / 0.75 = 16 and
    // -0.5 * 16 * 0.25 = -2. It is therefore the same in the first two cases, although the second
    // view is 21.33 wide. In the last case 16 x 9 has the screen's own shape, so neither side is
    // enlarged.
    const FramingCase cases[] = {
        // 12 units wide padded, widened to 16 by a 25 % panel; 16:8 is wider than the screen.
        {"width decides", {11.0f, 7.0f}, 0.25f, {16.0f, 9.0f}, -2.0f},
        // 16:12 is narrower than the screen: the height decides.
        {"height decides", {11.0f, 11.0f}, 0.25f, {12.0f * 16.0f / 9.0f, 12.0f}, -2.0f},
        {"no panel", {15.0f, 8.0f}, 0.0f, {16.0f, 9.0f}, 0.0f},
    };
    for (const FramingCase& c : cases) {
        SCOPED_TRACE(c.Name);
        controller->SetViewportSize(c.WorldSize, Cell, c.SidePanel);
        EXPECT_NEAR(controller->Size().x, c.ExpectedSize.x, 1e-4f);
        EXPECT_NEAR(controller->Size().y, c.ExpectedSize.y, 1e-4f);
        EXPECT_NEAR(controller->XShift(), c.ExpectedShift, 1e-5f);
        // An orthographic size is half the visible height, hence the division by two: 9 units high
        // gives 4.5.
        EXPECT_NEAR(BoardCamera().OrthographicSize, c.ExpectedSize.y / 2.0f, 1e-4f);
        EXPECT_NEAR(ContentPosition().x, c.ExpectedShift, 1e-5f);
        EXPECT_EQ(ContentPosition().y, 0.0f);
    }
}

TEST_F(PuzzleCameraControllerTest, BackgroundCoversTheViewCroppedToItsShape) {
    engine::Texture table(200, 100, std::vector<std::uint8_t>(200 * 100 * 4, 90));
    engine::Material material;
    material.SetMainTexture(&table);
    // The texture has to be on the renderer before the framing, because the crop is worked out
    // from the texture's shape.
    background->SetSharedMaterial(&material);

    controller->SetViewportSize({11.0f, 7.0f}, Cell, 0.25f);

    engine::Transform& transform = background->GetTransform();
    // The view is 16 x 9 and the scale is half of each side, which covers it with a mesh two units
    // across.
    EXPECT_NEAR(transform.LocalScale().x, 8.0f, 1e-4f);
    EXPECT_NEAR(transform.LocalScale().y, 4.5f, 1e-4f);
    // The background is a child of the content, which sits at x = -2 here, so a local x of +2
    // brings it back to the middle of the view.
    EXPECT_NEAR(transform.LocalPosition().x, 2.0f, 1e-5f) << "centred on the camera";
    EXPECT_EQ(transform.LocalPosition().z, 1.0f);
    // The 2:1 table shown over a 16:9 view: cropped left and right, centred.
    const engine::Material& own = *background->SharedMaterial();
    // The part of the table's width that stays visible: 1.778 / 2 = 0.889. The remaining 0.111 is
    // split between both sides, so the offset is 0.056.
    const float r = (16.0f / 9.0f) / 2.0f;
    EXPECT_NEAR(own.GetTextureScale("_MainTex").x, r, 1e-5f);
    EXPECT_NEAR(own.GetTextureScale("_MainTex").y, 1.0f, 1e-5f);
    EXPECT_NEAR(own.GetTextureOffset("_MainTex").x, (1.0f - r) / 2.0f, 1e-5f);
    EXPECT_EQ(material.GetTextureScale("_MainTex"), Vector2(1.0f)) << "the shared material is left alone";
}

// The tolerance is measured from frame to frame, not from where the finger went down. Slow
// movement does not add up: the first loop covers 20 px in all and still leaves the board where it
// was.
TEST_F(PuzzleCameraControllerTest, AFingerPansOnlyWhenItMovesMoreThanFourPixelsAFrame) {
    FrameZoomedIn();
    const Vector3 start = ContentPosition();
    Vector2 at = ScreenCentre();
    fingers.Down(0, at);
    // This frame lets the press register at its starting point, so the moves that follow are
    // measured from there.
    RunFrames(1);
    for (int i = 0; i < 5; ++i) {
        at.x += 4.0f;
        fingers.Move(0, at);
        RunFrames(1);
    }
    EXPECT_EQ(ContentPosition(), start) << "4 px a frame is a finger resting";

    // Five pixels are over the tolerance, and then the whole step counts, not just the pixel above
    // it. The 20 px of the first loop are not made up for either: the sum is 25 px, about 0.14
    // units of a view 7.11 wide.
    for (int i = 0; i < 5; ++i) {
        at.x += 5.0f;
        fingers.Move(0, at);
        RunFrames(1);
    }
    // Five moves of 5 px, each 5 / 1280 of the view's width.
    EXPECT_NEAR(ContentPosition().x - start.x, 25.0f / 1280.0f * controller->Size().x, 1e-4f);
    EXPECT_EQ(ContentPosition().y, start.y);
    fingers.Up(0);
    RunFrames(1);
}

TEST_F(PuzzleCameraControllerTest, PanStopsAtTheBoardsBounds) {
    FrameZoomedIn();
    // Each of the 30 steps is 200 px, and the whole way is worth about 33 world units on both
    // axes, far more than the board has. The end position is thus set by the bounds alone.
    fingers.Drag(ScreenCentre(), ScreenCentre() + Vector2(6000.0f, 6000.0f), 30);
    const Vector2 size = controller->Size();
    // The furthest position is the maximum extent less half the visible size, so there is more
    // room to pan the closer the zoom is. Only x is measured from the content's centre, since the
    // panel shifts the board sideways and not up or down.
    EXPECT_NEAR(ContentPosition().x, controller->ContentCenter().x + controller->MaxSize().x - size.x / 2.0f,
                1e-4f);
    EXPECT_NEAR(ContentPosition().y, controller->MaxSize().y - size.y / 2.0f, 1e-4f);
}

TEST_F(PuzzleCameraControllerTest, ABoardSmallerThanTheViewCannotBePanned) {
    controller->SetViewportSize({12.0f, 8.0f}, Cell, 0.25f);
    const Vector3 start = ContentPosition();
    // Steps of 30 px are well above the finger tolerance, so it is the bounds that hold the board
    // still here.
    fingers.Drag(ScreenCentre(), ScreenCentre() + Vector2(300.0f, 200.0f), 10);
    EXPECT_EQ(ContentPosition(), start);
}

TEST_F(PuzzleCameraControllerTest, PinchZoomsWithinOneCellAndHalfThePaddedBoard) {
    controller->SetViewportSize({11.0f, 11.0f}, Cell, 0.25f);  // the height decides: 6 = 12 / 2
    fingers.Down(0, {600.0f, 360.0f});
    fingers.Down(1, {680.0f, 360.0f});
    RunFrames(1);
    // The fingers go from 80 px apart to 160, and the size follows the inverse ratio: 6 * 80 / 160
    // = 3.
    fingers.Move(1, {760.0f, 360.0f});  // twice as far apart: half the size
    RunFrames(1);
    EXPECT_NEAR(BoardCamera().OrthographicSize, 3.0f, 1e-4f);
    // At 670 px apart the ratio would give 6 * 80 / 670, about 0.72, which is below the cell size
    // of 2.
    fingers.Move(1, {1270.0f, 360.0f});
    RunFrames(1);
    EXPECT_FLOAT_EQ(BoardCamera().OrthographicSize, Cell.x) << "never closer than one cell";
    // One pixel apart asks for a size far beyond the framed one, so the upper clamp brings it back
    // to exactly 6.
    fingers.Move(1, {601.0f, 360.0f});
    RunFrames(1);
    EXPECT_FLOAT_EQ(BoardCamera().OrthographicSize, 6.0f) << "never further than half the padded height";
    EXPECT_NEAR(controller->Size().y, 12.0f, 1e-4f);
    fingers.Up(0);
    fingers.Up(1);
    RunFrames(1);
}

// Zooming divides by the distance between the fingers. Starting from 0.4 px, a spread to 200 px
// would be a factor of 500, and from zero there would be no finite result at all.
TEST_F(PuzzleCameraControllerTest, APinchStartingWithinOnePixelIsIgnored) {
    controller->SetViewportSize({11.0f, 11.0f}, Cell, 0.25f);
    fingers.Down(0, {600.0f, 360.0f});
    fingers.Down(1, {600.4f, 360.0f});
    RunFrames(1);
    fingers.Move(1, {800.0f, 360.0f});
    RunFrames(2);
    // Spreading the fingers zooms in, so a size still at the framed 6 shows that the gesture had
    // no effect, even though the fingers are far apart by now.
    EXPECT_FLOAT_EQ(BoardCamera().OrthographicSize, 6.0f);
    EXPECT_TRUE(std::isfinite(ContentPosition().x));
}

TEST_F(PuzzleCameraControllerTest, LockedCameraIgnoresEveryGesture) {
    FrameZoomedIn();
    // The lock is set after zooming in. On a fully framed board the bounds would stop the pan and
    // the clamp would stop the zoom out, and the test would pass without any lock.
    owner.Free = false;
    const Vector3 start = ContentPosition();
    fingers.Drag(ScreenCentre(), ScreenCentre() + Vector2(200.0f, 0.0f), 10);
    fingers.Wheel(-3.0f);
    RunFrames(1);
    fingers.PanDrag(ScreenCentre(), ScreenCentre() + Vector2(200.0f, 0.0f), 10);
    fingers.Key(engine::InputKey::Left, true);
    fingers.Key(engine::InputKey::ZoomOut, true);
    RunFrames(10);
    // The keys are released while the camera is still locked, so no held key is left to move it
    // later.
    fingers.Key(engine::InputKey::Left, false);
    fingers.Key(engine::InputKey::ZoomOut, false);
    RunFrames(1);
    EXPECT_EQ(ContentPosition(), start);
    EXPECT_FLOAT_EQ(BoardCamera().OrthographicSize, Cell.x);
}

// The board point under the pointer stays under it while the wheel zooms.
TEST_F(PuzzleCameraControllerTest, WheelZoomsAboutThePointer) {
    // Padded to 41 x 31 and widened to 54.67, this board is just narrower than 16:9, so the height
    // decides and the framed size is 15.5. That leaves a wide range down to the cell size of 2.
    controller->SetViewportSize({40.0f, 30.0f}, Cell, 0.25f);
    // The pointer is away from the screen centre on both axes, so the content has to move along
    // with the zoom to keep the point in place.
    const Vector2 pointer{400.0f, 500.0f};
    auto boardPointUnderPointer = [&] {
        // Going from the screen to the world and then into the content's own space names a point
        // of the board, whatever the content's position is.
        return content->InverseTransformPoint(BoardCamera().ScreenToWorldPoint({pointer.x, pointer.y, 0.0f}));
    };
    fingers.Hover(pointer);
    RunFrames(1);
    const Vector3 before = boardPointUnderPointer();
    const float size = BoardCamera().OrthographicSize;

    fingers.Wheel(2.0f);
    RunFrames(1);

    // Each wheel step multiplies the size by 0.85: two steps take 15.5 to about 11.2, which is
    // inside the limits.
    EXPECT_NEAR(BoardCamera().OrthographicSize, size * 0.85f * 0.85f, 1e-3f);
    const Vector3 after = boardPointUnderPointer();
    EXPECT_NEAR(after.x, before.x, 1e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-3f);

    fingers.Wheel(-40.0f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(BoardCamera().OrthographicSize, controller->MaxOrthographicSize());
}

TEST_F(PuzzleCameraControllerTest, RightButtonAndArrowKeysPan) {
    FrameZoomedIn();
    const Vector3 start = ContentPosition();
    fingers.PanDrag(ScreenCentre(), ScreenCentre() + Vector2(64.0f, 0.0f), 8);
    // The view is 7.11 units wide at the closest zoom, so 64 px move the board by about 0.36.
    EXPECT_NEAR(ContentPosition().x - start.x, 64.0f / 1280.0f * controller->Size().x, 1e-4f)
        << "a mouse pan has no tolerance: 8 px a frame moves";

    const Vector3 afterMouse = ContentPosition();
    fingers.Key(engine::InputKey::Left, true);
    // Arrow keys pan for as long as they are held. The test pins the direction and that y stays
    // the same, but not the speed.
    RunFrames(10);
    fingers.Key(engine::InputKey::Left, false);
    RunFrames(1);
    EXPECT_GT(ContentPosition().x, afterMouse.x) << "left shows more of the left: the board moves right";
    EXPECT_EQ(ContentPosition().y, afterMouse.y);
}

TEST_F(PuzzleCameraControllerTest, PlusAndMinusZoomWhileHeld) {
    controller->SetViewportSize({40.0f, 30.0f}, Cell, 0.25f);
    const float framed = BoardCamera().OrthographicSize;
    fingers.Key(engine::InputKey::ZoomIn, true);
    RunFrames(60);  // one second at two times per second
    fingers.Key(engine::InputKey::ZoomIn, false);
    RunFrames(1);
    // Sixty frames bring 15.5 down to about 7.75. The 2 % margin leaves room for a frame more or
    // less at the press and the release.
    EXPECT_NEAR(BoardCamera().OrthographicSize, framed / 2.0f, framed * 0.02f);
    fingers.Key(engine::InputKey::ZoomOut, true);
    // Three seconds of zooming out would make the size eight times larger, so the upper limit is
    // reached long before the key goes up.
    RunFrames(180);
    fingers.Key(engine::InputKey::ZoomOut, false);
    RunFrames(1);
    EXPECT_FLOAT_EQ(BoardCamera().OrthographicSize, controller->MaxOrthographicSize());
}

TEST_F(PuzzleCameraControllerTest, ResizeFramesAgainKeepingTheZoomRatio) {
    controller->SetViewportSize({40.0f, 30.0f}, Cell, 0.25f);
    const float framed = BoardCamera().OrthographicSize;
    fingers.Hover(ScreenCentre());
    fingers.Wheel(1.0f);
    RunFrames(1);
    // One wheel step makes this 0.85. The ratio to the framed size is what has to survive the
    // resize, not the size itself.
    const float ratio = BoardCamera().OrthographicSize / framed;

    // Nobody calls SetViewportSize again: the controller notices the new target size in the next
    // frame and asks the owner for the panel share, so both values have to be in place before
    // RunFrames.
    BoardCamera().SetTargetSize(720, 720);  // the window turned square
    owner.SidePanel = 0.4f;
    RunFrames(1);

    EXPECT_NEAR(controller->XShift(), -0.5f * (41.0f / 0.6f) * 0.4f, 1e-3f) << "framed with the new panel";
    const float reframed = (41.0f / 0.6f) / 2.0f;  // a square screen: the width decides
    // The numbers: 41 / 0.6 = 68.33 wide, so the framed size is 34.17, and times 0.85 it is about
    // 29.04.
    EXPECT_NEAR(BoardCamera().OrthographicSize, reframed * ratio, 1e-3f);
    EXPECT_NEAR(controller->Size().x, controller->Size().y, 1e-3f);
}

TEST_F(PuzzleCameraControllerTest, FinishingMoveLastsTheZoomDifferenceAtMostOneSecond) {
    struct Case {
        const char* Name;
        float Wheel;
        int FramesBeforeReset;  // at 60 frames a second
    };
    // The 13 x 9 padded board widened to 17.33 by the panel: on 16:9 the width decides, and the
    // whole board is an orthographic size of 4.875. From 2 (|s0 - s1| = 2.875): capped at 1 s.
    // From 4.875 * 0.85 (0.73): 0.73 s.
    const Case cases[] = {{"capped", 20.0f, 60}, {"short", 1.0f, 44}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        controller->SetViewportSize({12.0f, 8.0f}, Cell, 0.25f);
        // Zooming about a point off the centre moves the content on both axes, which gives the
        // finishing move something to bring back.
        fingers.Hover(ScreenCentre() + Vector2(200.0f, 100.0f));
        fingers.Wheel(c.Wheel);
        RunFrames(1);
        int frames = 0;
        bool reset = false;
        controller->PlayResetCamera([&] { reset = true; });
        // The frame limit ends the loop when the callback does not come, so the test fails at the
        // check below instead of hanging.
        while (!reset && frames < 200) {
            RunFrames(1);
            ++frames;
        }
        EXPECT_TRUE(reset);
        EXPECT_NEAR(frames, c.FramesBeforeReset, 1);
        EXPECT_NEAR(ContentPosition().x, controller->ContentCenter().x, 1e-4f);
        EXPECT_NEAR(ContentPosition().y, 0.0f, 1e-4f);
        // The callback marks the end of the move, not of the zoom. In the short case it comes
        // after about 44 frames, with the zoom still under way; 61 more frames take it past its
        // full second.
        RunFrames(61);
        EXPECT_NEAR(BoardCamera().OrthographicSize, 4.875f, 1e-4f) << "the zoom runs its full second";
    }
}

TEST_F(PuzzleCameraControllerTest, FinishingMoveFullyZoomedOutCallsBackAtOnce) {
    controller->SetViewportSize({11.0f, 11.0f}, Cell, 0.25f);
    bool reset = false;
    // The size already equals the framed one, so the duration is zero and the callback runs inside
    // the call, with no frame in between.
    controller->PlayResetCamera([&] { reset = true; });
    EXPECT_TRUE(reset);
}

}  // namespace
}  // namespace tessera::puzzle::tests
