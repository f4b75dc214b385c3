#pragma once
// A text of a house ad in the languages it was written in, by the interface's language tags
// ("en", "ru", "zh-Hans", ...). English is always there, as the fallback.
#include <map>
#include <string>

namespace tessera::platform {

struct LocalizedString {
    std::map<std::string, std::string> ByLanguage;

    // The text in the language, else the English one.
    std::string In(const std::string& language) const;
};

}  // namespace tessera::platform
