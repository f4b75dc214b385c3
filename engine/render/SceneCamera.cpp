/*
 * Lets a scene object carry a render camera. Created copies the template fields into it,
 * SyncFromTransform moves it to where the object is, and a list shared by all scene cameras,
 * entered on activation and left on deactivation or destruction, tells the render system which
 * ones to draw.
 */
#include "engine/render/SceneCamera.h"

#include <algorithm>

#include "engine/scene/FieldList.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace tessera::engine {

namespace {
std::vector<SceneCamera*>& ActiveCameras() {
    static std::vector<SceneCamera*> cameras;
    return cameras;
}
}  // namespace

void SceneCamera::DeclareFields(FieldList<SceneCamera>& fields) {
    fields.Add("OrthographicSize", &SceneCamera::_orthographicSize)
        .Add("NearClipPlane", &SceneCamera::_nearClipPlane)
        .Add("FarClipPlane", &SceneCamera::_farClipPlane)
        .Add("Depth", &SceneCamera::_depth)
        .Add("ClearFlags", &SceneCamera::_clearFlags)
        .Add("BackgroundColor", &SceneCamera::_backgroundColor)
        .Add("Layers", &SceneCamera::_layers);
}

void SceneCamera::Created() {
    _camera.OrthographicSize = _orthographicSize;
    _camera.NearClipPlane = _nearClipPlane;
    _camera.FarClipPlane = _farClipPlane;
    _camera.Depth = _depth;
    _camera.ClearFlags = _clearFlags;
    _camera.BackgroundColor = _backgroundColor;
    // With no layers named the camera keeps the culling mask it was built with; calling
    // SetCullingLayers with an empty list would set the mask to 0 instead.
    if (!_layers.empty()) {
        SetCullingLayers(_layers);
    }
    SyncFromTransform();
}

void SceneCamera::SetCullingLayers(const std::vector<std::string>& layers) {
    _layers = layers;
    std::uint32_t mask = 0;
    for (const auto& name : layers) {
        mask |= Layers::MaskOf(Layers::NameToLayer(name));
    }
    _camera.CullingMask = mask;
}

void SceneCamera::SyncFromTransform() {
    const Transform& transform = GetTransform();
    _camera.Position = transform.Position();
    _camera.Rotation = transform.Rotation();
}

// This is the live list, not a copy: activating or destroying a camera while looping over it would
// upset the loop.
const std::vector<SceneCamera*>& SceneCamera::Active() {
    return ActiveCameras();
}

void SceneCamera::Activated() {
    ActiveCameras().push_back(this);
}

SceneCamera::~SceneCamera() {
    std::erase(ActiveCameras(), this);
}

void SceneCamera::Deactivated() {
    std::erase(ActiveCameras(), this);
}

}  // namespace tessera::engine
