#include "core/save/GameSaveService.h"

#include "engine/prefs/PreferenceStore.h"

namespace tessera::core {

namespace {
constexpr const char* LanguageKey = "Language";
}

core::Language GameSaveService::Language() const {
    // Returned as stored, even a number that names no language: the texts then show in English
    // (LocalizationService), and the stored choice is never silently replaced.
    return static_cast<core::Language>(engine::PreferenceStore::Default().GetInt(LanguageKey, 0));
}

void GameSaveService::SetLanguage(core::Language value) {
    engine::PreferenceStore::Default().SetInt(LanguageKey, static_cast<int>(value));
}

}  // namespace tessera::core
