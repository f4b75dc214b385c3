#pragma once
// The main scene: where the game starts and where the player comes back from a puzzle. Its
// default screen is the main menu.
#include "core/scenes/SceneViewModel.h"

namespace tessera::menus {

class MainScene : public core::SceneViewModel {
public:
    MainScene();
};

}  // namespace tessera::menus
