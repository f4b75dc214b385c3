#include "core/save/SaveGameUtils.h"

namespace tessera::core {

std::string SaveGameUtils::KeepBackup(const std::string& key, const std::string& tag,
                                      const std::string& text) {
    auto& store = engine::PreferenceStore::Default();
    const std::string base = key + "." + tag;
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
