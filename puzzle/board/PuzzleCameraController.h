#pragma once
// The board camera: frames the board in the part of the screen the side panel leaves free, pans it
// with one finger (or the right or middle mouse button, or the arrow keys) and zooms it with two
// (or the wheel about the pointer, or +/-), keeps the pan inside the board's bounds, fits the table
// texture behind the board, turns screen movements into board movements for dragged pieces, and
// plays the zoom-out that ends a finished puzzle. Camera and board stay put; the board's content
// moves under the camera. Gestures act only while the board allows it (CanMove).
#include <functional>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneCamera.h"
#include "engine/runtime/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/tween/TweenHandle.h"
#include "puzzle/board/IPuzzleCameraOwner.h"

namespace tessera::puzzle {

class PuzzleCameraController : public engine::Component {
public:
    static void DeclareFields(engine::FieldList<PuzzleCameraController>& fields);

    engine::Camera& Camera() const;
    // The visible area in world units.
    engine::Vector2 Size() const { return _size; }

    // The board whose flags lock the camera; null leaves it always free.
    void Init(const IPuzzleCameraOwner* puzzleScene) { _puzzleScene = puzzleScene; }

    // Frames a new board: its world size, one cell's world size (its x is the closest zoom) and the
    // side panel's share of the screen width (0..1). The whole padded board is visible after it.
    void SetViewportSize(engine::Vector2 puzzleWorldSize, engine::Vector2 puzzleSize, float sidePanelSize);
    // A screen movement in pixels as a movement on the board, z = 0.
    engine::Vector3 FromScreenToScene(engine::Vector2 screenMovement) const;
    // The finishing move: the board glides back to its rest position while the camera zooms out to
    // the whole board; onCameraReset is called when the glide ends (at once when there is no way
    // to go). The glide lasts the zoom difference in world units as seconds, at most MaxResetSeconds.
    void PlayResetCamera(std::function<void()> onCameraReset);

    // Frames the same board again (a window of another shape, a panel of another width), keeping
    // how far the player had zoomed in and where the board was panned, within the new bounds.
    void Reframe(float sidePanelSize);

    static constexpr float MaxResetSeconds = 1.0f;

    // Bounds, for tests and the debug overlay.
    engine::Vector2 MaxSize() const { return _maxSize; }
    float XShift() const { return _xShift; }
    engine::Vector3 ContentCenter() const { return _contentCenter; }
    // Orthographic sizes between which zooming keeps the camera.
    float MinOrthographicSize() const;
    float MaxOrthographicSize() const;

protected:
    void LateUpdate() override;

private:
    void ProcessMove(const engine::Input& input);
    void ProcessScale(const engine::Input& input);
    void ProcessDesktop(const engine::Input& input);
    // Zooms to `size` (clamped) keeping the board point under `screenPoint` where it is.
    void ZoomAbout(float size, engine::Vector2 screenPoint);
    void SetOrthographicSize(float size);
    void UpdateContentPosition(engine::Vector3 shift);
    void FitBackground();
    bool CameraLocked() const;
    void ReframeIfResized();

    engine::SceneCamera* _camera = nullptr;
    engine::Transform* _content = nullptr;
    engine::MeshRenderer* _background = nullptr;
    engine::Vector2 _padding{1.0f, 1.0f};
    // Desktop extras: the size factor of one wheel step, the zoom factor per second a held +/-
    // gives, and how fast a held arrow pans, in screen heights per second.
    float _wheelZoomStep = 0.85f;
    float _keyZoomPerSecond = 2.0f;
    float _keyPanScreensPerSecond = 0.8f;

    const IPuzzleCameraOwner* _puzzleScene = nullptr;
    engine::Vector2 _puzzleSize{0.0f};
    engine::Vector2 _maxSize{10.0f, 10.0f};
    float _xShift = 0.0f;
    engine::Vector3 _contentCenter{0.0f};
    engine::Vector2 _size{0.0f};
    float _moveTolerance = 4.0f;
    bool _moveStart = false;
    float _initialFingersDistance = 0.0f;
    float _initialSize = 0.0f;
    bool _pinchArmed = false;

    // What the last framing was made from, to frame again on a resize.
    bool _framed = false;
    engine::Vector2 _framedWorldSize{0.0f};
    float _framedSidePanel = 0.0f;
    float _framedAspect = 0.0f;
    float _framedOrthographicSize = 0.0f;

    engine::TweenHandle _resetMove;
    engine::TweenHandle _resetZoom;
};

}  // namespace tessera::puzzle
