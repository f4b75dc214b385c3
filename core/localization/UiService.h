#pragma once
// The UI camera and the main canvas every screen is made under, both set with the application
// behaviour's template ({"_uiCamera": "UiCamera", "_mainCanvas": "Canvas"}).
#include "core/di/IInitializable.h"
#include "engine/scene/FieldListFwd.h"

namespace tessera::engine {
class Canvas;
class RectTransform;
class SceneCamera;
}  // namespace tessera::engine

namespace tessera::core {

class UiService : public IInitializable {
public:
    // Takes the main canvas's layout rectangle.
    void Initialize() override;

    engine::SceneCamera* UiCamera() const { return _uiCamera; }
    engine::Canvas* MainCanvas() const { return _mainCanvas; }
    // Null before Initialize.
    engine::RectTransform* MainCanvasRectangle() const { return _mainCanvasRectangle; }

    // For a service set up in code rather than from a template.
    void Set(engine::SceneCamera* uiCamera, engine::Canvas* mainCanvas);

    static void DeclareFields(engine::FieldList<UiService>& fields);

private:
    engine::SceneCamera* _uiCamera = nullptr;
    engine::Canvas* _mainCanvas = nullptr;
    engine::RectTransform* _mainCanvasRectangle = nullptr;
};

}  // namespace tessera::core
