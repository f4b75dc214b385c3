#pragma once
// A saved record or design-data text that does not fit its type, naming where in the text
// ("[1].Key.Position.x") and what was wrong.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/runtime/Errors.h"

namespace tessera::core {

class JsonReadError : public engine::InvalidConversionError {
public:
    JsonReadError(std::string path, std::string reason);
    const std::string& Path() const { return _path; }
    const std::string& Reason() const { return _reason; }

    // The same error one level further out ("Key" + ".Position.x").
    JsonReadError Within(std::string_view member) const;
    JsonReadError AtIndex(std::size_t index) const;

private:
    // The same error with `path` put in front of its own.
    JsonReadError Outside(std::string path) const;

    std::string _path;
    std::string _reason;
};

}  // namespace tessera::core
