#pragma once
// The game's fixed texts in the current language. The language is chosen once, on the first run,
// from the device's language, and stored; every later start uses the stored choice. Main thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/balance/LocalizationDef.h"
#include "core/di/IInitializable.h"
#include "core/di/Inject.h"
#include "core/di/InjectMembers.h"
#include "core/localization/ILocalizationDataProvider.h"
#include "core/localization/Language.h"
#include "core/save/GameSaveService.h"
#include "engine/runtime/Event.h"

namespace tessera::core {

class LocalizationService : public IInitializable {
    TESSERA_INJECT_MEMBERS(LocalizationService, void, _localizationDataProvider, _gameSaveService)

public:
    // Takes the stored language (choosing and storing one from the device's language when none is
    // stored yet), then builds the text table. Two texts under one key are a DuplicateKeyError.
    void Initialize() override;

    // Makes the language current and stores it at once.
    void SetLocalization(Language language);

    // The text of the key in the current language; English for English, Undefine and any value
    // that names no language. A key the table lacks is a KeyNotFoundError.
    const std::string& GetLocalization(std::string_view key) const;

    // A count in words: the key's plural form for the count in the current language ("key.one",
    // "key.few", "key.many", "key.other"; "key.other" where the table has no text for the form),
    // with "{0}" replaced by the count. A key without an "other" form is a KeyNotFoundError.
    std::string GetPluralLocalization(std::string_view key, std::int64_t count) const;
    Language CurrentLanguage() const { return _currentLanguage; }

    // Raised after the current language changed, so texts on screen can be written again.
    engine::Event<> EventLanguageChanged;

private:
    Inject<ILocalizationDataProvider> _localizationDataProvider;
    Inject<GameSaveService> _gameSaveService;
    std::unordered_map<std::string, const LocalizationDef*> _localization;
    Language _currentLanguage = Language::Undefine;
};

}  // namespace tessera::core
