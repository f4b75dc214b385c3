#include "core/save/GameSaveService.h"

#include "core/save/SaveGameUtils.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Log.h"

namespace tessera::core {

namespace {
constexpr const char* LanguageKey = "Language";

// A language stored as something other than a whole number (a hand-edited file) is damaged like
// any record: the value is kept under a backup key and the choice starts over.
core::Language DamagedLanguage(const engine::PreferenceStore& store) {
    const std::string value = store.TryGetAsText(LanguageKey).value_or("");
    const std::string backup = SaveGameUtils::KeepBackup(LanguageKey, "corrupt", value);
    engine::Log::Error(std::string("Saved language \"") + value +
                       "\" is not a language number; the language is chosen again, the old value is kept "
                       "under \"" + backup + "\"");
    return core::Language::Undefine;
}
}  // namespace

core::Language GameSaveService::Language() const {
    // Returned as stored, even a number that names no language: the texts then show in English
    // (LocalizationService), and the stored choice is never silently replaced.
    const engine::PreferenceStore& store = engine::PreferenceStore::Default();
    if (const auto stored = store.TryGetInt(LanguageKey)) {
        return static_cast<core::Language>(*stored);
    }
    return store.HasKey(LanguageKey) ? DamagedLanguage(store) : core::Language::Undefine;
}

void GameSaveService::SetLanguage(core::Language value) {
    engine::PreferenceStore::Default().SetInt(LanguageKey, static_cast<int>(value));
}

}  // namespace tessera::core
