#pragma once
// Stacks the game's cameras by order: the lowest order is the base camera (it clears colour and
// depth), every other registered camera draws over it as an overlay (clears depth only), in
// ascending order. The engine draws cameras by depth, so an order becomes the camera's depth.
// Start-up registers the UI camera with order 100; the board registers its camera with order 0
// while a puzzle is shown. The boot scene's backdrop camera (depth -100, no layers) is no member
// of the stack: it only paints the window behind everything, so with the UI camera alone the UI
// camera is the stack's base and clears over that backdrop with its own background colour.
#include <memory>
#include <vector>

#include "content/Disposer.h"
#include "engine/render/Camera.h"
#include "puzzle/board/StackCameraInfo.h"

namespace tessera::puzzle {

class StackCameraController {
public:
    // Adds the camera to the stack and draws it; the handle's release takes it out again (and
    // stops drawing it). Equal orders have no defined order among themselves.
    std::unique_ptr<content::Disposer> Registrate(engine::Camera& camera, int order);

    // The stack from the base up.
    const std::vector<StackCameraInfo>& CameraInfos() const { return _cameraInfos; }

private:
    void Release(engine::Camera& camera);
    void Reconfigure();

    std::vector<StackCameraInfo> _cameraInfos;
};

}  // namespace tessera::puzzle
