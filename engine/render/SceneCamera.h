#pragma once
// A camera on a scene object: the object's transform places it; the rest is set in templates.
// Active cameras are drawn by the render system in order of their depth (camera stacking: the
// base camera clears, overlays clear depth only and draw on top).
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"

namespace tessera::engine {

class SceneCamera : public Component {
public:
    // A scene that ends destroys its components without deactivating them: leave the list.
    ~SceneCamera() override;

    static void DeclareFields(FieldList<SceneCamera>& fields);

    // The camera, placed where the object is as of the last sync (the render pass syncs).
    engine::Camera& Camera() { return _camera; }
    const engine::Camera& Camera() const { return _camera; }
    void SyncFromTransform();

    // Layers by name ("Default", "UI"); replaces the culling mask.
    void SetCullingLayers(const std::vector<std::string>& layers);

    // Every active camera, in activation order.
    static const std::vector<SceneCamera*>& Active();

protected:
    void Created() override;
    void Activated() override;
    void Deactivated() override;

private:
    engine::Camera _camera;
    // Set in templates, applied to the camera when it is created.
    float _orthographicSize = 5.0f;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
    float _depth = 0.0f;
    CameraClearFlags _clearFlags = CameraClearFlags::SolidColor;
    Color _backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<std::string> _layers;
};

}  // namespace tessera::engine
