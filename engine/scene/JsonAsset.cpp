/*
 * Loads a resource's text and parses it into a JSON asset, turning the parser's own exception into
 * an InvalidConversionError that carries the path.
 */
#include "engine/scene/JsonAsset.h"

#include "engine/runtime/Errors.h"
#include "engine/runtime/Resources.h"

namespace tessera::engine {

nlohmann::json JsonAsset::Parse(std::string_view path, const std::string& text) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        throw InvalidConversionError(std::string(path) + ": not valid JSON: " + error.what());
    }
}

std::unique_ptr<JsonAsset> JsonAsset::LoadResource(std::string_view path) {
    auto text = Resources::TryLoadText(path);
    // A missing resource gives null, while text that is present but malformed throws.
    if (!text) {
        return nullptr;
    }
    auto asset = std::make_unique<JsonAsset>();
    asset->Value = Parse(path, *text);
    return asset;
}

}  // namespace tessera::engine
