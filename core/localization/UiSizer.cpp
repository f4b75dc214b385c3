/*
 * Sizes an element once, in Created, from the main canvas's width and the element's own authored
 * proportions.
 */
#include "core/localization/UiSizer.h"

#include "core/di/AppKernel.h"
#include "engine/runtime/Log.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace tessera::core {

void UiSizer::Created() {
    // This fills _uiService; without a kernel it stays empty and the missing canvas is reported
    // below.
    if (AppKernel* kernel = AppKernel::Kernel()) {
        kernel->Container().ResolveAll(*this);
    }
    auto* rect = GetComponent<engine::RectTransform>();
    engine::RectTransform* canvas = _uiService ? _uiService->MainCanvasRectangle() : nullptr;
    if (rect == nullptr || canvas == nullptr) {
        engine::Log::Error(
            "UiSizer on " + Object().Name +
            (rect == nullptr ? ": the object has no layout rectangle" : ": no main canvas to size by"));
        return;
    }
    const float w = rect->Width();
    const float h = rect->Height();
    // Both sides are divided by further down, so a zero width or height has no usable ratio.
    if (w <= 0.0f || h <= 0.0f) {
        engine::Log::Error("UiSizer on " + Object().Name + ": an element without an area keeps its size");
        return;
    }
    // With a canvas 1000 wide, a share of 0.5 and an authored 200 by 100, the width becomes 500
    // and the height 500 / 2 = 250. The ratio uses w and h read before the first resize.
    const float width = canvas->Width() * _screenSize;
    rect->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, width);
    rect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, width / (w / h));
}

void UiSizer::DeclareFields(engine::FieldList<UiSizer>& fields) {
    fields.Add("_screenSize", &UiSizer::_screenSize);
}

}  // namespace tessera::core
