#pragma once
// Leaves the board for the main scene: the board's screen cannot name the menus' classes (the
// menus start the board), so the game host, which knows both, does it for it.
#include "core/scenes/SceneManager.h"
#include "puzzle/screen/IMainSceneOpener.h"

namespace tessera::app {

class MainSceneOpener : public puzzle::IMainSceneOpener {
public:
    explicit MainSceneOpener(core::SceneManager& scenes) : _scenes(scenes) {}
    void ShowMainScene() override;

private:
    core::SceneManager& _scenes;
};

}  // namespace tessera::app
