/*
 * Derives a template's resource path from a class's short name.
 */
#include "core/scenes/TemplatePath.h"

namespace tessera::core {

std::string TemplatePath(std::string_view resourcePath, std::string_view shortName, std::string_view word) {
    std::string folder(shortName);
    // An empty word would match everywhere, erase nothing and loop forever.
    if (!word.empty()) {
        for (std::size_t at = folder.find(word); at != std::string::npos; at = folder.find(word, at)) {
            folder.erase(at, word.size());
        }
    }
    return std::string(resourcePath) + folder + "/" + std::string(shortName);
}

}  // namespace tessera::core
