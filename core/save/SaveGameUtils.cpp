/*
 * Reads a record's raw text from the preference store and sets aside text that is about to be
 * replaced. A key with no value gives empty text, while a number gives an error, so a caller can
 * tell a fresh start from damage.
 */
#include "core/save/SaveGameUtils.h"

#include <utility>

namespace tessera::core {

std::string SaveGameUtils::StoredText(const std::string& key) {
    auto& store = engine::PreferenceStore::Default();
    if (auto text = store.TryGetString(key)) {
        return std::move(*text);
    }
    if (store.HasKey(key)) {
        // The path is empty because the whole value is wrong, not a member in it.
        throw JsonReadError("", "it holds the number " + store.TryGetAsText(key).value_or("") +
                                     " where the record's text belongs");
    }
    return {};
}

std::string SaveGameUtils::KeepBackup(const std::string& key, const std::string& tag,
                                      const std::string& text) {
    auto& store = engine::PreferenceStore::Default();
    const std::string base = key + "." + tag;
    // For key "PuzzleStates" and tag "v1" the candidates are "PuzzleStates.v1",
    // "PuzzleStates.v1.2" and so on; a backup with different text is passed over, not overwritten.
    for (int n = 1;; ++n) {
        const std::string candidate = n == 1 ? base : base + "." + std::to_string(n);
        const auto held = store.TryGetString(candidate);
        if (!held) {
            store.SetString(candidate, text);
            return candidate;
        }
        if (*held == text) {
            return candidate;
        }
    }
}

}  // namespace tessera::core
