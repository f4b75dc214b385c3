/*
 * Checks the camera's mapping between pixels, viewport and world with numbers that can be worked
 * out by hand. Most tests start from one small orthographic camera and compare points in both
 * directions. In screen points, z is the distance in front of the camera.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"

using namespace tessera::engine;

namespace {

void ExpectNear(Vector3 expected, Vector3 actual) {
    EXPECT_NEAR(expected.x, actual.x, 1e-4f) << "x";
    EXPECT_NEAR(expected.y, actual.y, 1e-4f) << "y";
    EXPECT_NEAR(expected.z, actual.z, 1e-4f) << "z";
}

// 200x100 pixels, half height 5: the view is 20 by 10 world units around the origin.
Camera BoardCamera() {
    Camera camera;
    camera.OrthographicSize = 5.0f;
    camera.Position = {0.0f, 0.0f, -10.0f};
    camera.SetTargetSize(200, 100);
    return camera;
}

}  // namespace

TEST(CameraTest, ScreenPointsMapToWorldWithXRightAndYUp) {
    const Camera camera = BoardCamera();
    struct Case {
        Vector3 Screen;
        Vector3 World;
    };
    // With 10 world units to each side of the centre, x = 150 is half way to the right edge, so 5.
    // Distance 4 from z = -10 gives -6.
    const Case cases[] = {
        {{100, 50, 10}, {0, 0, 0}},    // centre, 10 units in front of the camera: the z = 0 plane
        {{200, 100, 10}, {10, 5, 0}},  // top right
        {{0, 0, 10}, {-10, -5, 0}},    // bottom left (screen origin)
        {{150, 50, 4}, {5, 0, -6}},    // right of centre, nearer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "screen " << c.Screen.x << "," << c.Screen.y);
        ExpectNear(c.World, camera.ScreenToWorldPoint(c.Screen));
        ExpectNear(c.Screen, camera.WorldToScreenPoint(c.World));
    }
}

TEST(CameraTest, ViewportRectangleSetsPixelRectAspectAndViewportPoints) {
    Camera camera = BoardCamera();
    // The right half of 200 x 100 pixels starts at x = 100 and is 100 wide, so pixel (150, 25) is
    // (0.5, 0.25) of it.
    camera.Viewport = {0.5f, 0.0f, 0.5f, 1.0f};
    EXPECT_EQ((RectInt{100, 0, 100, 100}), camera.PixelRect());
    EXPECT_FLOAT_EQ(1.0f, camera.Aspect());
    ExpectNear({0.5f, 0.25f, 3.0f}, camera.ScreenToViewportPoint({150, 25, 3}));
    ExpectNear({150, 25, 3}, camera.ViewportToScreenPoint({0.5f, 0.25f, 3.0f}));
    // Its own viewport's centre is the world point in front of the camera.
    ExpectNear({0, 0, 0}, camera.ScreenToWorldPoint({150, 50, 10}));
    // Aspect 1 makes the half width equal the half height, so the corner is at (5, 5).
    ExpectNear({5, 5, 0}, camera.ViewportToWorldPoint({1, 1, 10}));
}

TEST(CameraTest, ProjectionKeepsRightOnTheRightAndNearerInFront) {
    const Camera camera = BoardCamera();
    const Matrix4x4 viewProjection = camera.ViewProjectionMatrix();
    // Drops w without dividing by it, which is fine because an orthographic projection leaves w at
    // 1.
    auto clip = [&](Vector3 world) { return Vector3(viewProjection * Vector4(world, 1.0f)); };
    EXPECT_GT(clip({3, 0, 0}).x, 0.0f);
    EXPECT_GT(clip({0, 3, 0}).y, 0.0f);
    EXPECT_LT(clip({0, 0, -1}).z, clip({0, 0, 0}).z);
    EXPECT_NEAR(1.0f, clip({10, 5, 0}).x, 1e-5f);
    EXPECT_NEAR(1.0f, clip({10, 5, 0}).y, 1e-5f);
    // The near plane must land on -1 and the far plane on 1, the OpenGL depth range.
    EXPECT_NEAR(-1.0f, clip({0, 0, -10 + camera.NearClipPlane}).z, 1e-5f);
    EXPECT_NEAR(1.0f, clip({0, 0, -10 + camera.FarClipPlane}).z, 1e-4f);
}

TEST(CameraTest, RotatedAndMovedCameraRoundTripsPoints) {
    Camera camera = BoardCamera();
    camera.Position = {3.0f, -2.0f, -7.0f};
    // The right edge is 10 units from the centre. Turned to point up, that gives y = -2 + 10 = 8
    // with x still 3.
    camera.Rotation = glm::angleAxis(glm::radians(90.0f), Vector3(0, 0, 1));
    // Turned a quarter about its view axis: the screen's right is world +y.
    ExpectNear({3.0f, 8.0f, 0.0f}, camera.ScreenToWorldPoint({200, 50, 7}));
    for (const Vector3 world : {Vector3(1, 2, 3), Vector3(-4, 0.5f, -6), Vector3(0, 0, 0)}) {
        ExpectNear(world, camera.ScreenToWorldPoint(camera.WorldToScreenPoint(world)));
    }
}

TEST(CameraTest, LayerBitsSelectWhatIsDrawn) {
    Camera camera;
    camera.CullingMask = Camera::LayerBit(0) | Camera::LayerBit(5);
    EXPECT_TRUE(camera.DrawsLayer(0));
    EXPECT_TRUE(camera.DrawsLayer(5));
    EXPECT_FALSE(camera.DrawsLayer(1));
    // Layers past the mask or below zero must answer false.
    EXPECT_FALSE(camera.DrawsLayer(32));
    EXPECT_FALSE(camera.DrawsLayer(-1));
}
