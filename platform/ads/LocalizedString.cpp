/*
 * Looks a text up by exact tag, so "en-GB" reaches "en" only as the fallback, and a text with
 * neither gives an empty string.
 */
#include "platform/ads/LocalizedString.h"

namespace tessera::platform {

std::string LocalizedString::In(const std::string& language) const {
    if (auto found = ByLanguage.find(language); found != ByLanguage.end()) {
        return found->second;
    }
    if (auto english = ByLanguage.find("en"); english != ByLanguage.end()) {
        return english->second;
    }
    return {};
}

}  // namespace tessera::platform
