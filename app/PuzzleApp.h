#pragma once
// The game's application behaviour: the framework's start-up, then the game's services in their
// fixed order, then the loading screen goes and the main scene comes. Services that the game does
// not have yet are simply not in the sequence; the order of those that are is fixed.
#include "app/App.h"
#include "core/balance/PuzzleBalance.h"
#include "core/save/PuzzleGameSaveService.h"
#include "engine/scene/FieldList.h"

namespace tessera::engine {
class SceneObject;
}

namespace tessera::app {

class PuzzleApp : public App<core::PuzzleBalance, core::PuzzleGameSaveService> {
public:
    static void DeclareFields(engine::FieldList<PuzzleApp>& fields);

    engine::SceneObject* LoadingScreen = nullptr;

protected:
    void StartUp() override;
};

}  // namespace tessera::app
