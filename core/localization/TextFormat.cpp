#include "core/localization/TextFormat.h"

#include <cstddef>

namespace tessera::core {

namespace {
// The argument number of a place "{digits}" starting at `open`, and where the place ends; nothing
// when the brace does not open a well-formed place.
bool ReadPlace(std::string_view pattern, std::size_t open, std::size_t& number, std::size_t& close) {
    close = pattern.find('}', open + 1);
    if (close == std::string_view::npos || close == open + 1 || close - open > 4) {
        return false;
    }
    number = 0;
    for (std::size_t i = open + 1; i < close; ++i) {
        if (pattern[i] < '0' || pattern[i] > '9') {
            return false;
        }
        number = number * 10 + static_cast<std::size_t>(pattern[i] - '0');
    }
    return true;
}
}  // namespace

std::string TextFormat::Format(std::string_view pattern, const std::vector<std::string>& arguments) {
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            text += c;
            ++i;
            continue;
        }
        std::size_t number = 0;
        std::size_t close = 0;
        if (c == '{' && ReadPlace(pattern, i, number, close) && number < arguments.size()) {
            text += arguments[number];
            i = close;
            continue;
        }
        text += c;
    }
    return text;
}

}  // namespace tessera::core
