/*
 * Builds a map from text key to text in one language, and answers lookups from it. Load picks the
 * language, parses the table and keeps just that language's text of each definition; Get falls
 * back to the key itself, so a failed load still yields usable reminders.
 */
#include "services/notifications/ReminderTexts.h"

#include "core/balance/LocalizationDef.h"
#include "core/localization/LocalizationUtils.h"
#include "core/save/GameSaveService.h"
#include "core/save/JsonCodec.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Resources.h"

namespace tessera::services {

namespace {
constexpr const char* TablePath = "Balance/Localization";

core::Language PlayerLanguage() {
    const core::Language saved = core::GameSaveService().Language();
    return saved != core::Language::Undefine ? saved : core::LocalizationUtils::GetDefault();
}
}  // namespace

ReminderTexts ReminderTexts::Load() {
    const core::Language language = PlayerLanguage();
    std::map<std::string, std::string> texts;
    try {
        const auto table = engine::Resources::TryLoadText(TablePath);
        if (!table) {
            // Thrown only to reach the catch below, so a missing table and a malformed one end the
            // same way: logged, with the texts gathered so far.
            throw engine::AssetNotFoundError("Can't load asset" + std::string(TablePath));
        }
        std::vector<core::LocalizationDef> definitions;
        core::FromJson(core::ParseJson(*table), definitions);
        for (const core::LocalizationDef& definition : definitions) {
            // emplace keeps the first entry when an Id occurs twice.
            texts.emplace(definition.Id, core::LocalizationUtils::TextIn(definition, language));
        }
    } catch (const std::exception& error) {
        engine::Log::Error(
            std::string("Reminders: the text table can't be read, so their texts stay as keys: ") +
            error.what());
    }
    return ReminderTexts(language, std::move(texts));
}

std::string ReminderTexts::Get(const std::string& key) const {
    if (const auto found = _texts.find(key); found != _texts.end()) {
        return found->second;
    }
    engine::Log::Warning("Reminders: the text table has no \"" + key + "\"; it is shown as written");
    return key;
}

}  // namespace tessera::services
