/*
 * Hands the board's request to the scene manager, showing MainScene.
 */
#include "app/MainSceneOpener.h"

#include "menus/main/MainScene.h"

namespace tessera::app {

void MainSceneOpener::ShowMainScene() {
    _scenes.ShowScene<menus::MainScene>();
}

}  // namespace tessera::app
