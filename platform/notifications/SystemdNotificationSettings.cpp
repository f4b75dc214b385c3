/*
 * Turns the build's settings and the session's environment into the values the reminder scheduler
 * works with. Each reader falls back to a default when its setting is absent, and a malformed
 * accuracy is logged rather than thrown. The identifier is read first because the record file's
 * name is made from it.
 */
#include "platform/notifications/SystemdNotificationSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/runtime/DataDirectory.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Settings.h"

namespace tessera::platform {

namespace {
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return text;
}

// Only the four listed words turn reminders off, in any letter case: "OFF" becomes "off" and
// disables them, while an unknown word leaves them on.
bool EnabledSetting() {
    const std::string value = Lower(engine::Settings::GetOr("RemindersEnabled", "true"));
    return value != "false" && value != "0" && value != "off" && value != "no";
}

std::chrono::seconds AccuracySetting(std::chrono::seconds fallback) {
    const auto text = engine::Settings::Get("ReminderAccuracySeconds");
    if (!text) {
        return fallback;
    }
    try {
        std::size_t used = 0;
        const long long seconds = std::stoll(*text, &used);
        // stoll stops at the first character that is no digit, so "60s" yields 60 with used at 2
        // of 3 and is refused.
        if (used == text->size() && seconds > 0) {
            return std::chrono::seconds(seconds);
        }
    } catch (const std::exception&) {
    }
    // Reached both when stoll throws and when the number is refused above.
    engine::Log::Error("The setting ReminderAccuracySeconds is not a positive number of seconds: " + *text);
    return fallback;
}
}  // namespace

SystemdNotificationSettings SystemdNotificationSettings::FromSettings() {
    SystemdNotificationSettings settings;
    settings.ApplicationIdentifier = engine::Settings::ApplicationIdentifier();
    settings.ApplicationName = engine::Settings::GetOr("ApplicationName", settings.ApplicationName);
    settings.Enabled = EnabledSetting();
    settings.Accuracy = AccuracySetting(settings.Accuracy);
    const std::string recordName = UnitNamePart(settings.ApplicationIdentifier) + "-shown-reminders.txt";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    settings.ShownRecordFile = runtime != nullptr && *runtime != '\0' && std::filesystem::is_directory(runtime)
                                   ? std::filesystem::path(runtime) / recordName
                                   : engine::DataDirectory::File(recordName);
    return settings;
}

std::string SystemdNotificationSettings::UnitNamePart(const std::string& applicationIdentifier) {
    std::string part = applicationIdentifier;
    for (char& c : part) {
        // The cast matters: isalnum is undefined for a negative char, which a byte of UTF-8 text
        // can be. "my game/1" becomes "my_game_1".
        const bool allowed = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
        if (!allowed) {
            c = '_';
        }
    }
    return part.empty() ? "tessera" : part;
}

}  // namespace tessera::platform
