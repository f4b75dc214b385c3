#pragma once
// The question the back key asks on the main menu: leave the game, or keep playing. Back again
// keeps playing, as the keep-playing button does.
#include "core/scenes/ScreenViewModel.h"
#include "engine/runtime/Event.h"
#include "engine/scene/FieldListFwd.h"

namespace tessera::engine {
class Button;
}

namespace tessera::menus {

class QuitConfirmScreen : public core::ScreenViewModel {
public:
    static void DeclareFields(engine::FieldList<QuitConfirmScreen>& fields);

    // Ends the game after the running frame.
    void Quit();
    void KeepPlaying();
    bool OnBackPressed() override;

protected:
    void Activated() override;
    void Deactivated() override;

private:
    engine::Button* _quitButton = nullptr;
    engine::Button* _keepPlayingButton = nullptr;
    engine::Subscription _quitSubscription = 0;
    engine::Subscription _keepPlayingSubscription = 0;
};

}  // namespace tessera::menus
