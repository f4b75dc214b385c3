/*
 * Turns the two buttons and the back key into two outcomes: a quit request to the main loop, or
 * hiding this overlay. Click handlers are attached in Activated and detached in Deactivated, using
 * the ids kept in between.
 */
#include "menus/main/QuitConfirmScreen.h"

#include "core/scenes/ScreenManager.h"
#include "engine/runtime/MainLoop.h"
#include "engine/scene/FieldList.h"
#include "engine/ui/Button.h"

namespace tessera::menus {

void QuitConfirmScreen::DeclareFields(engine::FieldList<QuitConfirmScreen>& fields) {
    fields.Add("_quitButton", &QuitConfirmScreen::_quitButton)
        .Add("_keepPlayingButton", &QuitConfirmScreen::_keepPlayingButton);
}

void QuitConfirmScreen::Activated() {
    core::ScreenViewModel::Activated();
    if (_quitButton != nullptr) {
        _quitSubscription = _quitButton->EventClick.Add([this] { Quit(); });
    }
    if (_keepPlayingButton != nullptr) {
        _keepPlayingSubscription = _keepPlayingButton->EventClick.Add([this] { KeepPlaying(); });
    }
}

void QuitConfirmScreen::Deactivated() {
    if (_quitButton != nullptr) {
        // The handler captures this screen, so it must not stay on the button past the active
        // time.
        _quitButton->EventClick.Remove(_quitSubscription);
    }
    if (_keepPlayingButton != nullptr) {
        _keepPlayingButton->EventClick.Remove(_keepPlayingSubscription);
    }
    core::ScreenViewModel::Deactivated();
}

void QuitConfirmScreen::Quit() {
    // Current is asked for only once a loop is known to exist; otherwise the click does nothing.
    if (engine::MainLoop::HasCurrent()) {
        engine::MainLoop::Current().RequestQuit();
    }
}

void QuitConfirmScreen::KeepPlaying() {
    if (ScreenManager != nullptr) {
        ScreenManager->HideOverlay<QuitConfirmScreen>();
    }
}

bool QuitConfirmScreen::OnBackPressed() {
    KeepPlaying();
    // The press counts as handled even when there is no manager to hide the overlay.
    return true;
}

}  // namespace tessera::menus
