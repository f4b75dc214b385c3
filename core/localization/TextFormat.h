#pragma once
// Fills the numbered places of a localized text: "{0}" takes the first argument, "{1}" the second,
// and so on, as often as each appears. "{{" and "}}" stand for one brace. A place without an
// argument stays as written, so a text that asks for more than the code gives shows where.
#include <string>
#include <string_view>
#include <vector>

namespace tessera::core {

class TextFormat {
public:
    static std::string Format(std::string_view pattern, const std::vector<std::string>& arguments);
};

}  // namespace tessera::core
