/*
 * Converts points between screen, viewport and world space and builds the matching view and
 * projection matrices. The target size and Viewport give PixelRect(), whose shape gives Aspect(),
 * which sets the visible width from OrthographicSize in both the projection and the point
 * conversions. A new target size therefore changes the results of the next call, as nothing is
 * cached.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace tessera::engine {

void Camera::SetTargetSize(int width, int height) {
    _targetWidth = width;
    _targetHeight = height;
}

RectInt Camera::PixelRect() const {
    const auto w = static_cast<float>(_targetWidth);
    const auto h = static_cast<float>(_targetHeight);
    // Edges are rounded rather than sizes, so viewports sharing an edge neither overlap nor leave
    // a gap: split at 0.5, a 1281-pixel target gives 641 and 640.
    const int x0 = static_cast<int>(std::lround(std::clamp(Viewport.X, 0.0f, 1.0f) * w));
    const int y0 = static_cast<int>(std::lround(std::clamp(Viewport.Y, 0.0f, 1.0f) * h));
    const int x1 = static_cast<int>(std::lround(std::clamp(Viewport.XMax(), 0.0f, 1.0f) * w));
    const int y1 = static_cast<int>(std::lround(std::clamp(Viewport.YMax(), 0.0f, 1.0f) * h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

float Camera::Aspect() const {
    const RectInt pixels = PixelRect();
    return pixels.Height > 0 ? static_cast<float>(pixels.Width) / static_cast<float>(pixels.Height) : 1.0f;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    // The inverse of "rotate, then move to Position", with no axis flipped.
    const Matrix4x4 inverseRotation = glm::mat4_cast(glm::conjugate(Rotation));
    // The translation multiplies on the right, so a point is moved first and then rotated back.
    // The conjugate is the inverse only while Rotation has unit length.
    return glm::translate(inverseRotation, -Position);
}

Matrix4x4 Camera::ProjectionMatrix() const {
    const float halfHeight = OrthographicSize;
    const float halfWidth = OrthographicSize * Aspect();
    const float depth = FarClipPlane - NearClipPlane;
    Matrix4x4 projection(1.0f);
    projection[0][0] = 1.0f / halfWidth;
    projection[1][1] = 1.0f / halfHeight;
    // Positive because the camera looks along +z. With planes at 0 and 10, z maps to 0.2z - 1,
    // giving -1 and 1.
    projection[2][2] = 2.0f / depth;
    projection[3][2] = -(FarClipPlane + NearClipPlane) / depth;
    return projection;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    const RectInt pixels = PixelRect();
    // An empty rectangle divides by 1 instead of zero.
    const float w = pixels.Width > 0 ? static_cast<float>(pixels.Width) : 1.0f;
    const float h = pixels.Height > 0 ? static_cast<float>(pixels.Height) : 1.0f;
    return {(screen.x - static_cast<float>(pixels.X)) / w, (screen.y - static_cast<float>(pixels.Y)) / h,
            screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    const RectInt pixels = PixelRect();
    return {static_cast<float>(pixels.X) + viewport.x * static_cast<float>(pixels.Width),
            static_cast<float>(pixels.Y) + viewport.y * static_cast<float>(pixels.Height), viewport.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    // With the default camera, viewport (1, 0.5, 10) becomes local (8.89, 0, 10) and world (8.89,
    // 0, 0); z counts from Position, not the near plane.
    const Vector3 local((viewport.x * 2.0f - 1.0f) * OrthographicSize * Aspect(),
                        (viewport.y * 2.0f - 1.0f) * OrthographicSize, viewport.z);
    return Position + Rotation * local;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 local = glm::conjugate(Rotation) * (world - Position);
    return {local.x / (OrthographicSize * Aspect()) * 0.5f + 0.5f, local.y / OrthographicSize * 0.5f + 0.5f,
            local.z};
}

}  // namespace tessera::engine
