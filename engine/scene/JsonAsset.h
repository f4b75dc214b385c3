#pragma once
// A JSON resource under resources/, parsed once. A file that is not valid JSON is an
// InvalidConversionError naming the path and the parser's complaint.
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

namespace tessera::engine {

class JsonAsset {
public:
    nlohmann::json Value;

    static std::unique_ptr<JsonAsset> LoadResource(std::string_view path);
    // Parses a JSON document read from `path` (for messages).
    static nlohmann::json Parse(std::string_view path, const std::string& text);
};

}  // namespace tessera::engine
