/*
 * Parses the text and checks its two ad kind members against AdTypeNames, turning the first fault
 * found into an engine::Error.
 */
#include "tools/uploader/RemoteConfigDocument.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/runtime/Errors.h"

namespace tessera::tools {

namespace {

std::string KnownNames() {
    std::string names;
    for (const auto name : RemoteConfigDocument::AdTypeNames) {
        names += (names.empty() ? "" : ", ") + std::string(name);
    }
    return names;
}

void ValidateAdType(const nlohmann::json& document, const std::string& key) {
    const auto member = document.find(key);
    if (member == document.end()) {
        throw engine::Error("the remote configuration has no \"" + key + "\"");
    }
    const auto& names = RemoteConfigDocument::AdTypeNames;
    // The type is tested first because get<std::string>() throws the library's own error on a
    // number or null. Case counts: "reward4" is refused.
    if (!member->is_string() ||
        std::find(names.begin(), names.end(), member->get<std::string>()) == names.end()) {
        // dump() shows the value as JSON, so a string keeps its quotes and can be told from a
        // number.
        throw engine::Error("the remote configuration's \"" + key + "\" is " + member->dump() +
                            ", not an ad kind name (" + KnownNames() + ")");
    }
}

}  // namespace

void RemoteConfigDocument::Validate(std::string_view text) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        throw engine::Error(std::string("the remote configuration is not valid JSON: ") + error.what());
    }
    // Without this test an array would be reported as lacking "AdType", since find() gives end()
    // on it.
    if (!document.is_object()) {
        throw engine::Error("the remote configuration is not a JSON object");
    }
    ValidateAdType(document, "AdType");
    ValidateAdType(document, "SecondaryAdType");
}

}  // namespace tessera::tools
