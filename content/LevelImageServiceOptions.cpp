#include "content/LevelImageServiceOptions.h"

#include <stdexcept>
#include <string>

#include "engine/runtime/Log.h"
#include "engine/runtime/Settings.h"

namespace tessera::content {

namespace {

// A positive whole number from the settings, or the fallback with one error naming the setting
// when it is set to anything else.
long long PositiveSetting(const char* key, long long fallback) {
    const auto value = engine::Settings::Get(key);
    if (!value || value->empty()) {
        return fallback;
    }
    try {
        std::size_t used = 0;
        const long long number = std::stoll(*value, &used);
        if (used != value->size() || number <= 0) {
            throw std::invalid_argument("not a positive whole number");
        }
        return number;
    } catch (const std::exception&) {
        engine::Log::Error(std::string("The setting ") + key + " is not a positive whole number (\"" +
                           *value + "\"); using " + std::to_string(fallback));
        return fallback;
    }
}

}  // namespace

LevelImageServiceOptions LevelImageServiceOptions::FromSettings() {
    LevelImageServiceOptions options;
    options.MaxPicturePixels = PositiveSetting("PictureMaxPixels", options.MaxPicturePixels);
    options.UploadBytesPerFrame = static_cast<std::size_t>(
        PositiveSetting("PictureUploadBytesPerFrame", static_cast<long long>(options.UploadBytesPerFrame)));
    return options;
}

}  // namespace tessera::content
