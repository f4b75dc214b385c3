#include "content/LevelImageServiceOptions.h"

#include <string>

#include "engine/runtime/Log.h"
#include "engine/runtime/Settings.h"

namespace tessera::content {

LevelImageServiceOptions LevelImageServiceOptions::FromSettings() {
    LevelImageServiceOptions options;
    const auto value = engine::Settings::Get("PictureMaxPixels");
    if (!value || value->empty()) {
        return options;
    }
    try {
        std::size_t used = 0;
        const long long pixels = std::stoll(*value, &used);
        if (used != value->size() || pixels <= 0) {
            throw std::invalid_argument("not a positive whole number");
        }
        options.MaxPicturePixels = pixels;
    } catch (const std::exception&) {
        engine::Log::Error("The setting PictureMaxPixels is not a positive whole number (\"" + *value +
                           "\"); using " + std::to_string(options.MaxPicturePixels));
    }
    return options;
}

}  // namespace tessera::content
