#pragma once
// A text resource (.json or .txt under resources/), loaded as it is.
#include <memory>
#include <string>
#include <string_view>

namespace tessera::engine {

class TextAsset {
public:
    std::string Text;

    static std::unique_ptr<TextAsset> LoadResource(std::string_view path);
};

}  // namespace tessera::engine
