/*
 * Keeps the registered cameras sorted by order and writes depth and clear flags back to them after
 * every change. Registrate hands out a handle whose disposal runs Release, so both ends of a
 * registration pass through Reconfigure.
 */
#include "puzzle/board/StackCameraController.h"

#include <algorithm>
#include <stdexcept>

namespace tessera::puzzle {

std::unique_ptr<content::Disposer> StackCameraController::Registrate(engine::Camera& camera, int order) {
    _cameraInfos.emplace_back(camera, order);
    std::stable_sort(
        _cameraInfos.begin(), _cameraInfos.end(),
        [](const StackCameraInfo& a, const StackCameraInfo& b) { return a.Order() < b.Order(); });
    camera.Enabled = true;
    Reconfigure();
    // The handle refers to this controller and to the camera, so both must still exist when it is
    // released.
    return std::make_unique<content::Disposer>([this, &camera] { Release(camera); });
}

void StackCameraController::Release(engine::Camera& camera) {
    const auto it = std::find_if(_cameraInfos.begin(), _cameraInfos.end(),
                                 [&](const StackCameraInfo& info) { return &info.Camera() == &camera; });
    if (it == _cameraInfos.end()) {
        throw std::logic_error("StackCameraController::Release(): the camera is not registered");
    }
    _cameraInfos.erase(it);
    // A camera registered twice stays enabled until its last entry is gone.
    camera.Enabled = std::any_of(_cameraInfos.begin(), _cameraInfos.end(),
                                 [&](const StackCameraInfo& info) { return &info.Camera() == &camera; });
    Reconfigure();
}

void StackCameraController::Reconfigure() {
    // Works by position, so the list must already be sorted: with orders 0 and 100, only the
    // camera of order 0 clears colour.
    for (std::size_t i = 0; i < _cameraInfos.size(); ++i) {
        engine::Camera& camera = _cameraInfos[i].Camera();
        camera.Depth = static_cast<float>(_cameraInfos[i].Order());
        camera.ClearFlags =
            i == 0 ? engine::CameraClearFlags::SolidColor : engine::CameraClearFlags::DepthOnly;
    }
}

}  // namespace tessera::puzzle
