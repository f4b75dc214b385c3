#pragma once
// One camera of the stack and its place in it.
#include "engine/render/Camera.h"

namespace tessera::puzzle {

class StackCameraInfo {
public:
    StackCameraInfo(engine::Camera& camera, int order) : _camera(&camera), _order(order) {}

    engine::Camera& Camera() const { return *_camera; }
    int Order() const { return _order; }

private:
    engine::Camera* _camera;
    int _order;
};

}  // namespace tessera::puzzle
