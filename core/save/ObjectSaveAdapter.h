#pragma once
// One saved record bound to one preference key. The record is read once, here, and lives in memory
// for the whole run: owners change Data() in place and Flush() to keep the change.
// A stored text that is not a valid record is not lost: it is kept under a backup key, an error
// naming the key is logged, and the record starts from its default so the game still starts.
#include <string>
#include <utility>

#include "core/save/SaveGameUtils.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Log.h"

namespace tessera::core {

template <class T>
class ObjectSaveAdapter {
public:
    explicit ObjectSaveAdapter(std::string key) : _key(std::move(key)), _data(Read()) {}
    ObjectSaveAdapter(const ObjectSaveAdapter&) = delete;
    ObjectSaveAdapter& operator=(const ObjectSaveAdapter&) = delete;

    // The record; the same object for the whole run.
    T& Data() { return _data; }
    const T& Data() const { return _data; }

    // Writes the whole record.
    void Flush() const { SaveGameUtils::SetPrefs(_key, _data); }

    const std::string& Key() const { return _key; }
    // True when the stored text was damaged and the record started from its default.
    bool StartedFromDamagedText() const { return _damaged; }

private:
    T Read() {
        try {
            if (auto stored = SaveGameUtils::GetFromPrefs<T>(_key)) {
                return std::move(*stored);
            }
        } catch (const JsonReadError& error) {
            _damaged = true;
            // The value as it was, whatever its kind: text, or a number where text belongs.
            const std::string text = engine::PreferenceStore::Default().TryGetAsText(_key).value_or("");
            const std::string backup = SaveGameUtils::KeepBackup(_key, "corrupt", text);
            engine::Log::Error("Saved record \"" + _key + "\" is damaged (" + error.what() +
                               "); it starts from its default, the damaged text is kept under \"" + backup +
                               "\"");
        }
        return T{};
    }

    std::string _key;
    bool _damaged = false;
    T _data;
};

}  // namespace tessera::core
