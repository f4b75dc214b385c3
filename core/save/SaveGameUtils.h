#pragma once
// Joins the preference store and the JSON form of saved records.
#include <optional>
#include <string>

#include "core/save/JsonCodec.h"
#include "engine/prefs/PreferenceStore.h"

namespace tessera::core {

class SaveGameUtils {
public:
    // The record stored under `key`; nothing when the key is absent, empty or holds "null". Text that
    // is not a T, or a number in place of text, is a JsonReadError.
    template <class T>
    static std::optional<T> GetFromPrefs(const std::string& key) {
        const std::string text = StoredText(key);
        if (text.empty()) {
            return std::nullopt;
        }
        const Json json = ParseJson(text);
        if (json.is_null()) {
            return std::nullopt;
        }
        T value{};
        FromJson(json, value);
        return value;
    }

    // Stores the record's compact JSON text under `key`, replacing what was there.
    template <class T>
    static void SetPrefs(const std::string& key, const T& value) {
        engine::PreferenceStore::Default().SetString(key, ToJsonText(value));
    }

    // The text under `key` ("" when absent); a JsonReadError when the key holds a number instead.
    static std::string StoredText(const std::string& key);

    // Keeps `text` under a backup key beside `key` ("LevelStates.corrupt", then ".corrupt.2", ...),
    // reusing a backup that already holds the same text, and returns the key used.
    static std::string KeepBackup(const std::string& key, const std::string& tag, const std::string& text);
};

}  // namespace tessera::core
