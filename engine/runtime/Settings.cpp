/*
 * Keeps one process-wide map of text settings, built in layers where a later file overwrites
 * earlier ones key by key. Load rebuilds the map; Get and Set trigger it on first use. Get
 * consults the environment before the map, so a variable outranks even a value given to Set.
 * GetOr, GetNumber and ApplicationIdentifier read through Get, and a single mutex guards the map
 * and its loaded flag.
 */
#include "engine/runtime/Settings.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <nlohmann/json.hpp>

#include "engine/runtime/Log.h"
#include "engine/runtime/Resources.h"

namespace tessera::engine {

namespace {
// Storage clients read settings from worker threads.
std::recursive_mutex& SettingsMutex() {
    // Recursive because Get and Set hold it while calling Load, which locks it again.
    static std::recursive_mutex mutex;
    return mutex;
}

std::string FormatNumber(double value) {
    std::ostringstream text;
    // Stream formatting drops trailing zeros: 30.0 is logged as 30.
    text << value;
    return text.str();
}

void MergeJson(std::map<std::string, std::string>& values, const std::string& text,
               const std::string& origin) {
    try {
        // Parsing finishes before the first write, so malformed text leaves the map as it was.
        const auto json = nlohmann::json::parse(text);
        if (!json.is_object()) {
            Log::Error("Settings file " + origin + " is not a JSON object; ignored");
            return;
        }
        for (const auto& [key, value] : json.items()) {
            // Non-strings are kept as their JSON text: 30 becomes "30", and an array stays
            // parseable, which MergeSettingsFiles relies on.
            values[key] = value.is_string() ? value.get<std::string>() : value.dump();
        }
    } catch (const nlohmann::json::exception& error) {
        Log::Error("Settings file " + origin + " is malformed; ignored: " + error.what());
    }
}

// "$XDG_CONFIG_HOME/..." names the user's configuration folder (~/.config when it is unset).
std::optional<std::filesystem::path> ExpandSettingsPath(const std::string& entry) {
    static const std::string configHome = "$XDG_CONFIG_HOME/";
    if (entry.rfind(configHome, 0) != 0) {
        return std::filesystem::path(entry);
    }
    const std::string rest = entry.substr(configHome.size());
    // A relative value is passed over like an unset one. With only HOME=/home/u,
    // "$XDG_CONFIG_HOME/a.json" becomes /home/u/.config/a.json; with neither variable usable, the
    // caller skips the entry.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/') {
        return std::filesystem::path(xdg) / rest;
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        return std::filesystem::path(home) / ".config" / rest;
    }
    return std::nullopt;
}

// An installed game's Build.json names the files that hold its real settings ("SettingsFiles": a
// JSON array, the system's file first, then the user's); each one present is read in that order.
// Files that are not there are skipped: a player without a file of their own is the usual case.
void MergeSettingsFiles(std::map<std::string, std::string>& values) {
    const auto listed = values.find("SettingsFiles");
    if (listed == values.end()) {
        return;
    }
    // Parsed into its own copy, so a listed file that sets SettingsFiles itself does not alter
    // this pass. With exceptions off, bad JSON yields a discarded value, which fails the array
    // test.
    const auto list = nlohmann::json::parse(listed->second, nullptr, false);
    if (!list.is_array()) {
        Log::Error("The setting SettingsFiles is not a JSON array of paths; ignored");
        return;
    }
    for (const auto& entry : list) {
        if (!entry.is_string()) {
            continue;
        }
        const auto path = ExpandSettingsPath(entry.get<std::string>());
        if (!path || !std::filesystem::exists(*path)) {
            continue;
        }
        if (auto text = ReadFile(*path)) {
            MergeJson(values, *text, path->string());
        } else {
            Log::Error("Settings file " + path->string() + " can't be read; ignored");
        }
    }
}
}  // namespace

std::map<std::string, std::string>& Settings::Values() {
    static std::map<std::string, std::string> values;
    return values;
}

bool& Settings::Loaded() {
    static bool loaded = false;
    return loaded;
}

std::string Settings::EnvironmentName(const std::string& key) {
    std::string name = "TESSERA_";
    for (char c : key) {
        // "StorageEndpoint" -> TESSERA_STORAGEENDPOINT
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
}

void Settings::Load(const std::optional<std::filesystem::path>& settingsFile) {
    std::lock_guard lock(SettingsMutex());
    auto& values = Values();
    // Values given to Set are dropped here as well.
    values.clear();
    if (auto defaults = Resources::TryLoadText("Settings/Build")) {
        MergeJson(values, *defaults, "Settings/Build");
    }
    // Must follow the Build merge, which supplies the SettingsFiles key.
    MergeSettingsFiles(values);
    std::optional<std::filesystem::path> file = settingsFile;
    // An explicit file replaces TESSERA_SETTINGS instead of adding to it.
    if (!file) {
        if (const char* env = std::getenv("TESSERA_SETTINGS"); env != nullptr && *env != '\0') {
            file = env;
        }
    }
    if (file) {
        if (auto text = ReadFile(*file)) {
            MergeJson(values, *text, file->string());
        } else {
            Log::Error("Settings file " + file->string() + " can't be read; ignored");
        }
    }
    // Environment variables are read on every Get, so they win over both files.
    Loaded() = true;
}

std::optional<std::string> Settings::Get(const std::string& key) {
    std::lock_guard lock(SettingsMutex());
    if (!Loaded()) {
        Load();
    }
    // A variable that is set but empty still counts and hides the map's value.
    if (const char* env = std::getenv(EnvironmentName(key).c_str()); env != nullptr) {
        return std::string(env);
    }
    auto& values = Values();
    auto it = values.find(key);
    if (it == values.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::string Settings::GetOr(const std::string& key, const std::string& fallback) {
    // The fallback is for a missing key only; an empty value is returned as it is.
    return Get(key).value_or(fallback);
}

double Settings::GetNumber(const std::string& key, double fallback, double minimum) {
    const auto text = Get(key);
    // Empty counts as unset here, so it gives the fallback without an error.
    if (!text || text->empty()) {
        return fallback;
    }
    double value = 0.0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, value);
    // Having to stop at the end rules out trailing text such as "30s". from_chars accepts "inf"
    // and "nan", and a NaN would slip past the minimum test, so finiteness is checked separately.
    if (error != std::errc() || stop != end || !std::isfinite(value) || value < minimum) {
        // The value itself stays out of the log, like every setting's.
        Log::Error("The setting " + key + " is not a number of at least " + FormatNumber(minimum) + "; using " +
                   FormatNumber(fallback));
        return fallback;
    }
    return value;
}

void Settings::Set(const std::string& key, std::string value) {
    std::lock_guard lock(SettingsMutex());
    // Load first: otherwise the first Get would run it later and clear this value.
    if (!Loaded()) {
        Load();
    }
    Values()[key] = std::move(value);
}

std::string Settings::ApplicationIdentifier() {
    return GetOr("ApplicationIdentifier", "org.tessera.jigsaw");
}

}  // namespace tessera::engine
