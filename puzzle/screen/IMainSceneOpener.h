#pragma once
// Leaves the board for the menus. The menus start the board, so the board's screen cannot name
// the main scene's class; the game host binds this in the container and does it.
namespace tessera::puzzle {

class IMainSceneOpener {
public:
    virtual ~IMainSceneOpener() = default;
    virtual void ShowMainScene() = 0;
};

}  // namespace tessera::puzzle
