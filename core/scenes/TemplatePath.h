#pragma once
// Where the template of a scene or screen class lives: the class's short name with every
// occurrence of the kind's word removed names the folder, the short name the file.
// ("Blueprints/Scenes/", "MainScene", "Scene") -> "Blueprints/Scenes/Main/MainScene".
#include <string>
#include <string_view>

namespace tessera::core {

std::string TemplatePath(std::string_view resourcePath, std::string_view shortName, std::string_view word);

}  // namespace tessera::core
