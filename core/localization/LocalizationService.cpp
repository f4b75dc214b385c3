#include "core/localization/LocalizationService.h"

#include "core/localization/LocalizationUtils.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"

namespace tessera::core {

void LocalizationService::Initialize() {
    _currentLanguage = _gameSaveService->Language();
    if (_currentLanguage == Language::Undefine) {
        SetLocalization(LocalizationUtils::GetDefault());
    }
    _localization.clear();
    const std::vector<LocalizationDef>* texts = _localizationDataProvider->Localization();
    if (texts == nullptr) {
        engine::Log::Error(
            "LocalizationService: the design data has no texts loaded; every text shows its key");
        return;
    }
    for (const LocalizationDef& text : *texts) {
        if (!_localization.emplace(text.Id, &text).second) {
            throw engine::DuplicateKeyError("An item with the same key has already been added. Key: " +
                                            text.Id);
        }
    }
}

void LocalizationService::SetLocalization(Language language) {
    _currentLanguage = language;
    _gameSaveService->SetLanguage(language);
}

const std::string& LocalizationService::GetLocalization(std::string_view key) const {
    auto it = _localization.find(std::string(key));
    if (it == _localization.end()) {
        throw engine::KeyNotFoundError("The given key '" + std::string(key) +
                                       "' was not present in the dictionary.");
    }
    const LocalizationDef& text = *it->second;
    switch (_currentLanguage) {
        case Language::French:
            return text.French;
        case Language::Italian:
            return text.Italian;
        case Language::German:
            return text.German;
        case Language::Spanish:
            return text.Spanish;
        case Language::ChineseSimplified:
            return text.ChineseSimplified;
        case Language::Russian:
            return text.Russian;
        case Language::Japanese:
            return text.Japanese;
        case Language::Polish:
            return text.Polish;
        case Language::Turkish:
            return text.Turkish;
        default:
            return text.English;
    }
}

}  // namespace tessera::core
