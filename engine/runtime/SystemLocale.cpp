/*
 * Copies SDL's preferred-locale list into owned strings; FirstLanguage takes the first entry whose
 * language is not empty.
 */
#include "engine/runtime/SystemLocale.h"

#include <SDL.h>

namespace tessera::engine {

std::vector<Locale> SystemLocale::Preferred() {
    std::vector<Locale> locales;
    SDL_Locale* list = SDL_GetPreferredLocales();
    if (list == nullptr) {
        return locales;
    }
    // The list ends at an entry with a null language.
    for (const SDL_Locale* each = list; each->language != nullptr; ++each) {
        locales.push_back({each->language, each->country != nullptr ? each->country : ""});
    }
    // The strings were copied above, so the list can go.
    SDL_free(list);
    return locales;
}

std::optional<std::string> SystemLocale::FirstLanguage() {
    for (const Locale& locale : Preferred()) {
        if (!locale.Language.empty()) {
            return locale.Language;
        }
    }
    return std::nullopt;
}

}  // namespace tessera::engine
