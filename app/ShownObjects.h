#pragma once
// Objects as a player sees them: found by the last parts of their path among those shown
// ("LevelsScreen/Header/Back"; "#N" stands for the Nth shown child of its parent), and where an
// interface object's centre lies on the screen.
#include <optional>
#include <string>

#include "core/localization/UiService.h"
#include "engine/runtime/Vector.h"

namespace tessera::engine {
class SceneObject;
}

namespace tessera::app {

class ShownObjects {
public:
    // The first shown object, in the scene's order, whose path ends with `path`; null when none.
    static engine::SceneObject* Find(const std::string& path);
    // The centre of its rectangle in screen pixels from the bottom-left; none without one.
    static std::optional<engine::Vector2> ScreenCentre(const engine::SceneObject& object, core::UiService& ui);
};

}  // namespace tessera::app
