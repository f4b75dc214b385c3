#pragma once
// The device's preferred languages, as the system reports them (on Linux, LANGUAGE and LANG).
#include <optional>
#include <string>
#include <vector>

namespace tessera::engine {

struct Locale {
    std::string Language;  // "uk", "zh", "pt"
    std::string Country;   // "UA", "TW", empty when not given
};

class SystemLocale {
public:
    // Most preferred first; empty when the system reports none.
    static std::vector<Locale> Preferred();
    // The language code of the most preferred locale; nothing when none is reported.
    static std::optional<std::string> FirstLanguage();
};

}  // namespace tessera::engine
