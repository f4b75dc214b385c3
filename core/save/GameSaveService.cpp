#include "core/save/GameSaveService.h"

#include "engine/prefs/PreferenceStore.h"

namespace tessera::core {

namespace {
constexpr const char* LanguageKey = "Language";
}

core::Language GameSaveService::Language() const {
    const int stored = engine::PreferenceStore::Default().GetInt(LanguageKey, 0);
    if (stored < static_cast<int>(core::Language::Undefine) ||
        stored > static_cast<int>(core::Language::Turkish)) {
        return core::Language::Undefine;  // a damaged value: choose again rather than index past the texts
    }
    return static_cast<core::Language>(stored);
}

void GameSaveService::SetLanguage(core::Language value) {
    engine::PreferenceStore::Default().SetInt(LanguageKey, static_cast<int>(value));
}

}  // namespace tessera::core
