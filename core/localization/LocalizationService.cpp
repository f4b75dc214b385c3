/*
 * Keeps the current language and a table from text key to definition, and answers lookups from the
 * two together. Initialize has to run before any lookup, since it settles the language and fills
 * the table. The table holds every language at once, so a language change needs no rebuild, only a
 * new choice of column at the next lookup.
 */
#include "core/localization/LocalizationService.h"

#include "core/localization/LocalizationUtils.h"
#include "core/localization/PluralRules.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/ui/FontLibrary.h"

namespace tessera::core {

namespace {
// The font chain picks regional faces (Japanese and Chinese glyph shapes) by this tag.
std::string_view FontLanguageTag(Language language) {
    switch (language) {
        case Language::French:
            return "fr";
        case Language::Italian:
            return "it";
        case Language::German:
            return "de";
        case Language::Spanish:
            return "es";
        case Language::ChineseSimplified:
            return "zh-Hans";
        case Language::Russian:
            return "ru";
        case Language::Japanese:
            return "ja";
        case Language::Polish:
            return "pl";
        case Language::Turkish:
            return "tr";
        default:
            return "en";
    }
}
}  // namespace

void LocalizationService::Initialize() {
    _currentLanguage = _gameSaveService->Language();
    if (_currentLanguage == Language::Undefine) {
        SetLocalization(LocalizationUtils::GetDefault());
    }
    // Needed for a stored language, which does not pass through SetLocalization.
    engine::FontLibrary::Instance().SetLanguage(FontLanguageTag(_currentLanguage));
    // Clearing first lets Initialize run again without its own earlier entries counting as
    // duplicates.
    _localization.clear();
    const std::vector<LocalizationDef>* texts = _localizationDataProvider->Localization();
    if (texts == nullptr) {
        engine::Log::Error(
            "LocalizationService: the design data has no texts loaded; every text shows its key");
        return;
    }
    // The table keeps pointers into the provider's vector, so that vector must stay alive and
    // unmoved while lookups are made.
    for (const LocalizationDef& text : *texts) {
        if (!_localization.emplace(text.Id, &text).second) {
            throw engine::DuplicateKeyError("An item with the same key has already been added. Key: " +
                                            text.Id);
        }
    }
}

// The event comes last, so listeners that read the language or lay out text already meet the new
// state.
void LocalizationService::SetLocalization(Language language) {
    _currentLanguage = language;
    _gameSaveService->SetLanguage(language);
    engine::FontLibrary::Instance().SetLanguage(FontLanguageTag(language));
    EventLanguageChanged.Invoke();
}

std::string LocalizationService::GetPluralLocalization(std::string_view key, std::int64_t count) const {
    const std::string_view form = PluralRules::KeySuffix(PluralRules::Of(_currentLanguage, count));
    std::string formKey = std::string(key) + "." + std::string(form);
    // For key "coins" and the form "few", "coins.few" is tried first, then "coins.other".
    if (_localization.find(formKey) == _localization.end()) {
        formKey = std::string(key) + ".other";
    }
    return LocalizationUtils::Format(GetLocalization(formKey), {std::to_string(count)});
}

// The returned reference points into the provider's definition, not to a copy.
const std::string& LocalizationService::GetLocalization(std::string_view key) const {
    auto it = _localization.find(std::string(key));
    if (it == _localization.end()) {
        throw engine::KeyNotFoundError("The given key '" + std::string(key) +
                                       "' was not present in the dictionary.");
    }
    return LocalizationUtils::TextIn(*it->second, _currentLanguage);
}

}  // namespace tessera::core
