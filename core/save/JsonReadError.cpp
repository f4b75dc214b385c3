/*
 * Builds read errors whose path grows outward: each enclosing level makes a new error with its own
 * member name or index in front and the same reason.
 */
#include "core/save/JsonReadError.h"

#include <utility>

namespace tessera::core {

namespace {
std::string Message(const std::string& path, const std::string& reason) {
    return path.empty() ? reason : path + ": " + reason;
}
}  // namespace

// The base is built first, so the message uses both strings before they are moved from.
JsonReadError::JsonReadError(std::string path, std::string reason)
    : engine::InvalidConversionError(Message(path, reason)),
      _path(std::move(path)),
      _reason(std::move(reason)) {}

JsonReadError JsonReadError::Within(std::string_view member) const {
    return Outside(std::string(member));
}

JsonReadError JsonReadError::AtIndex(std::size_t index) const {
    return Outside("[" + std::to_string(index) + "]");
}

JsonReadError JsonReadError::Outside(std::string path) const {
    if (!_path.empty()) {
        // An index joins without a dot: "Key" around "[1]" gives "Key[1]", around "Position.x" it
        // gives "Key.Position.x".
        path += _path.front() == '[' ? _path : "." + _path;
    }
    return JsonReadError(path, _reason);
}

}  // namespace tessera::core
