#pragma once
// An orthographic camera. The frame is left-handed: x right, y up, z away from the viewer; the
// camera looks along its +z, so a more negative z is nearer, and +x shows on the right (the view
// never mirrors). Point spaces: screen (pixels of the whole target, origin bottom-left), viewport
// (0..1 across the camera's own viewport rectangle) and world; the z of a screen or viewport
// point is the distance in front of the camera in world units.
// Stacking: the renderer draws cameras by Depth, lowest first. A base camera clears colour and
// depth; an overlay (ClearFlags DepthOnly) keeps the picture below and clears depth only.
#include <cstdint>

#include "engine/render/Rect.h"
#include "engine/runtime/EnumDescription.h"
#include "engine/runtime/Vector.h"

namespace tessera::engine {

enum class CameraClearFlags { SolidColor, DepthOnly, Nothing };
TESSERA_DESCRIBE_ENUM(CameraClearFlags, SolidColor, DepthOnly, Nothing)

class Camera {
public:
    bool Enabled = true;
    // Half the visible height in world units.
    float OrthographicSize = 5.0f;
    float NearClipPlane = 0.3f;
    float FarClipPlane = 1000.0f;
    // The part of the target the camera draws into, in 0..1.
    Rect Viewport{0.0f, 0.0f, 1.0f, 1.0f};
    // Bit n set: draws the items of layer n.
    std::uint32_t CullingMask = 0xffffffffu;
    CameraClearFlags ClearFlags = CameraClearFlags::SolidColor;
    Color BackgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    // Stack order: lower draws first.
    float Depth = 0.0f;
    // World placement (from the camera object's transform); scale plays no part.
    Vector3 Position{0.0f, 0.0f, -10.0f};
    Quaternion Rotation{1.0f, 0.0f, 0.0f, 0.0f};

    static std::uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
    bool DrawsLayer(int layer) const { return (CullingMask & LayerBit(layer)) != 0; }

    // The pixel size of the target (the window's drawable); the renderer sets it every frame.
    void SetTargetSize(int width, int height);
    int TargetWidth() const { return _targetWidth; }
    int TargetHeight() const { return _targetHeight; }
    // The viewport in target pixels.
    RectInt PixelRect() const;
    // Width over height of the viewport in pixels.
    float Aspect() const;

    // World to camera space (x right, y up, z forward).
    Matrix4x4 WorldToCameraMatrix() const;
    // Camera space to clip space; depth runs from the near plane (-1) to the far plane (1).
    Matrix4x4 ProjectionMatrix() const;
    Matrix4x4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const {
        return ViewportToWorldPoint(ScreenToViewportPoint(screen));
    }
    Vector3 WorldToScreenPoint(Vector3 world) const {
        return ViewportToScreenPoint(WorldToViewportPoint(world));
    }

private:
    int _targetWidth = 1280;
    int _targetHeight = 720;
};

}  // namespace tessera::engine
