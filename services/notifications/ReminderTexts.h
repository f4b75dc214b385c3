#pragma once
// The texts of the reminders in the player's language, read straight from the game's text table:
// the reminders are scheduled before the text service starts. The language is the saved one, or
// the system's when none is saved yet (it is saved later, by the text service).
#include <map>
#include <string>

#include "core/localization/Language.h"

namespace tessera::services {

class ReminderTexts {
public:
    // The table "Balance/Localization" in the saved (or system) language. A table that can't be
    // read is logged and leaves every key as written.
    static ReminderTexts Load();
    // These texts in this language (tests).
    ReminderTexts(core::Language language, std::map<std::string, std::string> texts)
        : _language(language), _texts(std::move(texts)) {}

    core::Language Language() const { return _language; }
    // The text of the key; a key the table lacks is shown as written, and logged.
    std::string Get(const std::string& key) const;

private:
    core::Language _language;
    std::map<std::string, std::string> _texts;
};

}  // namespace tessera::services
