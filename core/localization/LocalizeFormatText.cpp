/*
 * Treats the text element's authored string as a key and replaces it with the localized, formatted
 * text. Creation finds the element and the service, then writes the text once. Later rewrites come
 * from new arguments or from a current language that differs from the one last shown, which is
 * polled rather than taken from the service's event.
 */
#include "core/localization/LocalizeFormatText.h"

#include "core/di/AppKernel.h"
#include "core/localization/LocalizationService.h"
#include "core/localization/TextFormat.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

namespace tessera::core {

void LocalizeFormatText::Created() {
    _text = GetComponent<engine::Text>();
    if (_text == nullptr) {
        engine::Log::Error("LocalizeFormatText on " + Object().Name + ": the object has no text element");
        return;
    }
    // Must be read before the first Refresh, which overwrites the authored string.
    _key = _text->GetText();
    AppKernel* kernel = AppKernel::Kernel();
    _localization = kernel != nullptr ? kernel->Container().Resolve<LocalizationService>() : nullptr;
    if (_localization == nullptr) {
        engine::Log::Error("LocalizeFormatText on " + Object().Name + ": no LocalizationService, \"" + _key +
                           "\" stays as authored");
        return;
    }
    Refresh();
}

void LocalizeFormatText::SetArguments(std::vector<std::string> arguments) {
    if (arguments == _arguments) {
        return;
    }
    _arguments = std::move(arguments);
    Refresh();
}

void LocalizeFormatText::Activated() {
    RefreshIfLanguageChanged();
}

void LocalizeFormatText::Update() {
    RefreshIfLanguageChanged();
}

void LocalizeFormatText::RefreshIfLanguageChanged() {
    if (_localization != nullptr && _localization->CurrentLanguage() != _shownLanguage) {
        Refresh();
    }
}

void LocalizeFormatText::Refresh() {
    // Arguments given while either pointer is null stay in _arguments for a later Refresh.
    if (_text == nullptr || _localization == nullptr) {
        return;
    }
    // Recorded before the lookup, so a missing key is not tried again on every Update.
    _shownLanguage = _localization->CurrentLanguage();
    try {
        _text->SetText(TextFormat::Format(_localization->GetLocalization(_key), _arguments));
    } catch (const engine::KeyNotFoundError& error) {
        // One missing text must not take the screen down; it shows its key, reported once.
        _text->SetText(_key);
        // Refresh can fail again after new arguments or another language; the flag keeps the log
        // to one entry per component.
        if (!_reportedMissingKey) {
            _reportedMissingKey = true;
            engine::Log::Error("LocalizeFormatText on " + Object().Name + ": " + error.what());
        }
    }
}

}  // namespace tessera::core
