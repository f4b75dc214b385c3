/*
 * Replaces the key a text element was authored with by its localized text, in one pass through
 * Created: find the sibling Text, resolve the localization service from the kernel's container,
 * then look up the key and write the result back.
 */
#include "core/localization/LocalizeText.h"

#include "core/di/AppKernel.h"
#include "core/localization/LocalizationService.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

namespace tessera::core {

void LocalizeText::Created() {
    _text = GetComponent<engine::Text>();
    if (_text == nullptr) {
        engine::Log::Error("LocalizeText on " + Object().Name + ": the object has no text element");
        return;
    }
    AppKernel* kernel = AppKernel::Kernel();
    auto* localization = kernel != nullptr ? kernel->Container().Resolve<LocalizationService>() : nullptr;
    if (localization == nullptr) {
        engine::Log::Error("LocalizeText on " + Object().Name + ": no LocalizationService, \"" +
                           _text->GetText() + "\" stays as authored");
        return;
    }
    try {
        // The lookup runs before SetText is entered, so when it throws for an unknown key the
        // element still holds that key.
        _text->SetText(localization->GetLocalization(_text->GetText()));
    } catch (const engine::KeyNotFoundError& error) {
        // One missing text must not take the whole screen down with it.
        engine::Log::Error("LocalizeText on " + Object().Name + ": " + error.what());
    }
}

}  // namespace tessera::core
