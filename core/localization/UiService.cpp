/*
 * Keeps the camera and canvas supplied by Set or through the declared fields; the canvas must be
 * there before Initialize, which throws without one.
 */
#include "core/localization/UiService.h"

#include "engine/render/SceneCamera.h"
#include "engine/runtime/Errors.h"
#include "engine/scene/FieldList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace tessera::core {

void UiService::Initialize() {
    if (_mainCanvas == nullptr) {
        throw engine::MissingObjectError("UiService::Initialize(): no main canvas was set");
    }
    _mainCanvasRectangle = &_mainCanvas->Rect();
}

// The rectangle taken earlier is left alone, so after a change of canvas MainCanvasRectangle
// follows only once Initialize runs again.
void UiService::Set(engine::SceneCamera* uiCamera, engine::Canvas* mainCanvas) {
    _uiCamera = uiCamera;
    _mainCanvas = mainCanvas;
}

void UiService::DeclareFields(engine::FieldList<UiService>& fields) {
    fields.Add("_uiCamera", &UiService::_uiCamera).Add("_mainCanvas", &UiService::_mainCanvas);
}

}  // namespace tessera::core
