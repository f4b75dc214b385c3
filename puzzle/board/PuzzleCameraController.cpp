/*
 * Frames the board beside the side panel and lets touch, mouse and keys zoom and pan it. Zooming
 * changes the camera's orthographic size, while panning moves the content under a camera that
 * stays put. SetViewportSize must run first: it computes the framing, limits and centre that the
 * rest relies on, and until then LateUpdate does nothing. Each frame LateUpdate reframes after a
 * resize, then passes the input on to the gesture steps. These end in SetOrthographicSize and
 * UpdateContentPosition, which keep the view size and the pan limits in step.
 */
#include "puzzle/board/PuzzleCameraController.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <utility>

#include "content/ImageScalingUtils.h"
#include "engine/input/Touch.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace tessera::puzzle {

using engine::Vector2;
using engine::Vector3;

namespace {
// A pinch whose fingers start closer than this says nothing about a zoom (and would divide by 0).
constexpr float MinPinchDistance = 1.0f;
}  // namespace

void PuzzleCameraController::DeclareFields(engine::FieldList<PuzzleCameraController>& fields) {
    fields.Add("_camera", &PuzzleCameraController::_camera)
        .Add("_content", &PuzzleCameraController::_content)
        .Add("_background", &PuzzleCameraController::_background)
        .Add("_padding", &PuzzleCameraController::_padding)
        .Add("_wheelZoomStep", &PuzzleCameraController::_wheelZoomStep)
        .Add("_keyZoomPerSecond", &PuzzleCameraController::_keyZoomPerSecond)
        .Add("_keyPanScreensPerSecond", &PuzzleCameraController::_keyPanScreensPerSecond);
}

// Checked at each use, so a missing camera is reported with the object's name instead of ending in
// a null dereference.
engine::Camera& PuzzleCameraController::Camera() const {
    if (_camera == nullptr) {
        throw engine::MissingObjectError("PuzzleCameraController::Camera(): " + Object().Name +
                                         " has no board camera set");
    }
    return _camera->Camera();
}

// Capped by the maximum because std::clamp needs its lower bound not to exceed the upper one,
// which a very small board could otherwise break.
float PuzzleCameraController::MinOrthographicSize() const {
    return std::min(_puzzleSize.x, MaxOrthographicSize());
}

// Half the padded board height, as a pinch may zoom out to; where the width decided the framing
// the framing itself is further out, and zooming out may always return to the whole board.
float PuzzleCameraController::MaxOrthographicSize() const {
    // For a padded area of 10 x 6 on a screen of aspect 1.25, half the height is 3, but fitting
    // the width takes a size of 4, so 4 is the limit.
    return std::max(_maxSize.y, _framedOrthographicSize);
}

// Needs the camera and the content set, and a panel share below 1, since the width is divided by
// what the panel leaves free. Running reset tweens are stopped first, or they would go on pulling
// the view towards the old framing.
void PuzzleCameraController::SetViewportSize(Vector2 puzzleWorldSize, Vector2 puzzleSize,
                                             float sidePanelSize) {
    _resetMove.Kill();
    _resetZoom.Kill();
    _puzzleSize = puzzleSize;
    float a = puzzleWorldSize.x + _padding.x;
    float b = puzzleWorldSize.y + _padding.y;
    // Widens the area so that the board fits in the part left of the panel. A padded width of 8
    // and a share of 0.2 give 10; the content then shifts by -1, the middle of the free stretch
    // from -5 to 3.
    a = a / (1.0f - sidePanelSize);
    _xShift = -0.5f * a * sidePanelSize;
    _maxSize = {a / 2.0f, b / 2.0f};
    const float aspect = Camera().Aspect();
    // The view must contain the whole area, so the side that is too short for the screen's aspect
    // grows. _maxSize was taken before this and keeps the area's own half size for the pan limits.
    if (aspect < a / b) {
        b = a / aspect;
    } else {
        a = aspect * b;
    }
    _framedOrthographicSize = b * 0.5f;
    Camera().OrthographicSize = _framedOrthographicSize;
    _size = {a, b};
    _contentCenter = {_xShift, 0.0f, _content->LocalPosition().z};
    _content->SetLocalPosition(_contentCenter);
    FitBackground();

    _framed = true;
    _framedWorldSize = puzzleWorldSize;
    _framedSidePanel = sidePanelSize;
    _framedAspect = aspect;
    // The next touch frame starts a gesture afresh instead of continuing one measured against the
    // old framing.
    _moveStart = false;
    _pinchArmed = false;
}

// Uses _size and _xShift, so it has to run after both are set. Zooming does not call it: the
// background keeps the size of the framing.
void PuzzleCameraController::FitBackground() {
    if (_background == nullptr) {
        return;
    }
    engine::Transform& transform = _background->GetTransform();
    transform.SetLocalScale({_size.x / 2.0f, _size.y / 2.0f, 0.0f});
    if (_background->SharedMaterial() != nullptr) {
        engine::Material& material = _background->Material();
        if (const engine::Texture* texture = material.MainTexture()) {
            const content::OffsetAndTilling crop = content::ImageScalingUtils::GetNormalImage(
                {static_cast<float>(texture->Width()), static_cast<float>(texture->Height())}, _size);
            material.SetTextureScale("_MainTex", crop.Tilling);
            material.SetTextureOffset("_MainTex", crop.Offset);
        }
    }
    Vector3 position = transform.LocalPosition();
    position.x = -_xShift;
    transform.SetLocalPosition(position);
}

void PuzzleCameraController::Reframe(float sidePanelSize) {
    if (!_framed) {
        return;
    }
    // Zoom is kept as a share of the framing: a size of 2 in a framing of 4 becomes 3 in a framing
    // of 6. It and the pan are read before SetViewportSize, which resets both.
    const float zoomRatio = Camera().OrthographicSize / _framedOrthographicSize;
    const Vector3 panned = _content->LocalPosition() - _contentCenter;
    SetViewportSize(_framedWorldSize, _puzzleSize, sidePanelSize);
    SetOrthographicSize(
        std::clamp(_framedOrthographicSize * zoomRatio, MinOrthographicSize(), MaxOrthographicSize()));
    // Comes after the zoom, because the limits applied to the pan depend on the view size.
    UpdateContentPosition(panned);
}

// Scales by the current view, so the board keeps up with the finger at any zoom: 192 of 1920
// pixels on a view 10 units wide is 1 unit. The minimum of 1 avoids a division by zero when the
// window has no area.
Vector3 PuzzleCameraController::FromScreenToScene(Vector2 screenMovement) const {
    const engine::RectInt pixels = Camera().PixelRect();
    const Vector2 viewport{screenMovement.x / static_cast<float>(std::max(1, pixels.Width)),
                           screenMovement.y / static_cast<float>(std::max(1, pixels.Height))};
    return {viewport.x * _size.x, viewport.y * _size.y, 0.0f};
}

// Zoom changes go through here so that _size matches the camera; the pan limits and the pixel
// conversion read _size.
void PuzzleCameraController::SetOrthographicSize(float size) {
    Camera().OrthographicSize = size;
    _size = {Camera().Aspect() * 2.0f * size, 2.0f * size};
}

// Limits the pan so that the view stays within the padded area. With a half width of 5 and a view
// 6 wide, the content may move 2 either way from its centre; when the view is as wide as the area
// or wider, the limit is 0 and the content is held at the centre.
void PuzzleCameraController::UpdateContentPosition(Vector3 shift) {
    Vector3 p = _content->LocalPosition() + shift;
    const float bx = std::max(0.0f, _maxSize.x - _size.x / 2.0f);
    const float by = std::max(0.0f, _maxSize.y - _size.y / 2.0f);
    p.x = std::clamp(p.x, _contentCenter.x - bx, _contentCenter.x + bx);
    p.y = std::clamp(p.y, -by, by);
    _content->SetLocalPosition(p);
}

bool PuzzleCameraController::CameraLocked() const {
    return _puzzleScene != nullptr && !_puzzleScene->CanMove();
}

void PuzzleCameraController::LateUpdate() {
    if (!_framed || !engine::Input::HasCurrent()) {
        return;
    }
    // Runs before the lock check, so a resized window is reframed even while gestures are barred.
    ReframeIfResized();
    // Something over the whole screen (an advertisement) has the fingers.
    if (CameraLocked() || engine::Input::Current().Captured()) {
        _moveStart = false;
        _pinchArmed = false;
        return;
    }
    const engine::Input& input = engine::Input::Current();
    ProcessMove(input);
    if (input.TouchCount() >= 2) {
        ProcessScale(input);
    } else {
        _pinchArmed = false;
    }
    ProcessDesktop(input);
}

void PuzzleCameraController::ReframeIfResized() {
    const float aspect = Camera().Aspect();
    if (std::abs(aspect - _framedAspect) > 1e-4f) {
        // Without a scene to ask, the panel share of the last framing is used again.
        Reframe(_puzzleScene != nullptr ? _puzzleScene->SidePanelViewportWidth() : _framedSidePanel);
    }
}

// The first frame with exactly one finger only arms the pan. This also covers a pinch that loses a
// finger: the remaining one does not move the board until the next frame.
void PuzzleCameraController::ProcessMove(const engine::Input& input) {
    if (input.TouchCount() != 1) {
        _moveStart = false;
        return;
    }
    if (!_moveStart) {
        _moveStart = true;
        return;
    }
    const Vector2 movement = input.GetTouch(0).DeltaPosition;
    if (glm::length(movement) > _moveTolerance) {
        UpdateContentPosition(FromScreenToScene(movement));
    }
}

void PuzzleCameraController::ProcessScale(const engine::Input& input) {
    const engine::Touch& first = input.GetTouch(0);
    const engine::Touch& second = input.GetTouch(1);
    const float distance = glm::length(second.Position - first.Position);
    // A pinch that starts too close stays unarmed and is measured again each frame until the
    // fingers are far enough apart.
    if (second.Phase == engine::TouchPhase::Began || !_pinchArmed) {
        // Each new second finger restarts the pinch from the current size.
        _pinchArmed = distance >= MinPinchDistance;
        _initialFingersDistance = distance;
        _initialSize = Camera().OrthographicSize;
        return;
    }
    // Fingers going from 200 to 400 pixels apart halve the size. If they meet later, the division
    // gives infinity, which the clamp turns into the maximum.
    const float size = _initialSize / (distance / _initialFingersDistance);
    SetOrthographicSize(std::clamp(size, MinOrthographicSize(), MaxOrthographicSize()));
    // No shift of its own, but it applies the pan limits again, which tighten as the view grows.
    UpdateContentPosition(Vector3(0.0f));
}

// Keeps the board point under screenPoint in place by moving the content as far as that point's
// world position moved. Going from size 4 to 2, a point 3 units right of the centre ends at 1.5,
// so the content moves by -1.5. Near the edge the pan limits win and the point may drift.
void PuzzleCameraController::ZoomAbout(float size, Vector2 screenPoint) {
    const engine::Camera& camera = Camera();
    const Vector3 before = camera.ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0.0f});
    SetOrthographicSize(std::clamp(size, MinOrthographicSize(), MaxOrthographicSize()));
    const Vector3 after = camera.ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0.0f});
    UpdateContentPosition({after.x - before.x, after.y - before.y, 0.0f});
}

void PuzzleCameraController::ProcessDesktop(const engine::Input& input) {
    const float size = Camera().OrthographicSize;
    if (input.ZoomDelta() != 0.0f) {
        // As a power, several small wheel steps add up to one large one: with a factor of 0.9, a
        // delta of 2 takes size 4 to 3.24, the same as two deltas of 1.
        ZoomAbout(size * std::pow(_wheelZoomStep, input.ZoomDelta()), input.PointerPosition());
    }
    const float dt = engine::Time::DeltaTime();
    const float keyZoom = (input.KeyHeld(engine::InputKey::ZoomIn) ? 1.0f : 0.0f) -
                          (input.KeyHeld(engine::InputKey::ZoomOut) ? 1.0f : 0.0f);
    if (keyZoom != 0.0f) {
        const engine::RectInt pixels = Camera().PixelRect();
        const Vector2 centre{static_cast<float>(pixels.X) + static_cast<float>(pixels.Width) * 0.5f,
                             static_cast<float>(pixels.Y) + static_cast<float>(pixels.Height) * 0.5f};
        // The size is read again because the wheel may have changed it above. The exponent holds
        // the frame time, so a key held for one second zooms by the full factor at any frame rate.
        ZoomAbout(Camera().OrthographicSize / std::pow(_keyZoomPerSecond, keyZoom * dt), centre);
    }
    // A mouse moves smoothly, so its pan has no finger's jitter tolerance.
    if (input.PanButtonHeld() && input.PanDelta() != Vector2(0.0f)) {
        UpdateContentPosition(FromScreenToScene(input.PanDelta()));
    }
    // An arrow shows more of the board on its side: the board moves the other way.
    const Vector2 direction{(input.KeyHeld(engine::InputKey::Right) ? 1.0f : 0.0f) -
                                (input.KeyHeld(engine::InputKey::Left) ? 1.0f : 0.0f),
                            (input.KeyHeld(engine::InputKey::Up) ? 1.0f : 0.0f) -
                                (input.KeyHeld(engine::InputKey::Down) ? 1.0f : 0.0f)};
    if (direction != Vector2(0.0f)) {
        // Both directions use the screen's height, so the board moves equally fast sideways and
        // upwards: 0.5 screens per second at 1000 pixels and a 0.02 s frame give 10 pixels.
        const float pixels = _keyPanScreensPerSecond * static_cast<float>(Camera().PixelRect().Height) * dt;
        UpdateContentPosition(FromScreenToScene(-direction * pixels));
    }
}

// Returns the view to the whole board and calls onCameraReset once the content is back at its
// centre. That call can come before this method returns, so the caller must be ready for it.
void PuzzleCameraController::PlayResetCamera(std::function<void()> onCameraReset) {
    const float s0 = _size.y * 0.5f;
    const float s1 = MaxOrthographicSize();
    const float duration = std::min(std::abs(s0 - s1), MaxResetSeconds);
    _resetZoom.Kill();
    _resetZoom = engine::Tweens::Value(
        0.0f, 1.0f, 1.0f, [this, s0, s1](float value) { SetOrthographicSize(s0 + (s1 - s0) * value); });
    _resetMove.Kill();
    // The move's time follows from the zoom still to cover, up to a maximum. A view already at
    // full size leaves none, so the content is put in place at once, even if it was off centre.
    if (duration <= 0.0f) {
        _content->SetLocalPosition(_contentCenter);
        if (onCameraReset) {
            onCameraReset();
        }
        return;
    }
    engine::Transform* content = _content;
    _resetMove = engine::Tweens::To([content] { return content->LocalPosition(); },
                                    [content](Vector3 position) { content->SetLocalPosition(position); },
                                    _contentCenter, duration)
                     .OnComplete(std::move(onCameraReset));
}

}  // namespace tessera::puzzle
