#pragma once
// Where a field value is being read from, for references and for messages: the template or
// configuration path, the place inside it ("Board/Panel: PieceView._speed"), and the copy whose
// objects references are resolved in. A dry run (when a template is loaded) checks every value
// without loading resources or resolving objects, so a broken template fails before any copy.
#include <functional>
#include <string>
#include <string_view>

namespace tessera::engine {

class SceneObject;

struct BindContext {
    std::string Source;
    std::string Where;
    SceneObject* Root = nullptr;
    bool DryRun = false;
    // In a dry run: whether a path names an object of the template.
    std::function<bool(std::string_view)> PathExists;

    BindContext At(std::string_view suffix) const;
    std::string Describe() const;
    // An InvalidConversionError naming the source, the place and what was wrong.
    [[noreturn]] void Fail(std::string_view what) const;
};

}  // namespace tessera::engine
