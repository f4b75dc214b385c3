#pragma once
// Settings of the build: storage endpoint, bucket, credentials, links, the application's package
// identifier. Read from resources/Settings/Build.json, then the files its "SettingsFiles" names
// (an installed game's system and user files), then a settings file (TESSERA_SETTINGS or
// --settings), then environment variables TESSERA_<KEY> (key upper-cased), later ones winning.
// Values are never logged. Safe to read from worker threads.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace tessera::engine {

class Settings {
public:
    // Loads the three layers anew; an unreadable or malformed settings file is logged and skipped.
    static void Load(const std::optional<std::filesystem::path>& settingsFile = std::nullopt);
    static std::optional<std::string> Get(const std::string& key);
    static std::string GetOr(const std::string& key, const std::string& fallback);
    // A number no smaller than minimum; unset gives the fallback, and so does anything else after
    // one error naming the setting.
    static double GetNumber(const std::string& key, double fallback, double minimum);
    static void Set(const std::string& key, std::string value);

    // The application's package identifier ("ApplicationIdentifier").
    static std::string ApplicationIdentifier();

    static std::string EnvironmentName(const std::string& key);

private:
    static std::map<std::string, std::string>& Values();
    static bool& Loaded();
};

}  // namespace tessera::engine
