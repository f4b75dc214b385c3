/*
 * Puts the main menu in its ready look on each activation and routes its buttons and the back key.
 * A play click goes through the analytics event, the sound and then the level screen, while back
 * raises the quit question as an overlay. Button subscriptions last from Activated to Deactivated,
 * so the handlers run just while the menu is active. Fields start out null, and the code skips
 * whichever is not set.
 */
#include "menus/main/MainMenuScreen.h"

#include "core/scenes/ScreenManager.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "menus/levels/LevelsScreen.h"
#include "menus/main/QuitConfirmScreen.h"
#include "platform/analytics/Analytics.h"

namespace tessera::menus {

namespace {
void SetShown(engine::SceneObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}
}  // namespace

void MainMenuScreen::DeclareFields(engine::FieldList<MainMenuScreen>& fields) {
    fields.Add("_playButton", &MainMenuScreen::_playButton)
        .Add("_retryButton", &MainMenuScreen::_retryButton)
        .Add("_finishObject", &MainMenuScreen::_finishObject)
        .Add("_processObject", &MainMenuScreen::_processObject)
        .Add("_errorObject", &MainMenuScreen::_errorObject)
        .Add("_playSound", &MainMenuScreen::_playSound);
}

// The three flags are independent: nothing here stops two looks from showing at once, so the
// caller has to pass a consistent set.
void MainMenuScreen::SetState(bool error, bool process, bool finish) {
    SetShown(_errorObject, error);
    SetShown(_processObject, process);
    SetShown(_finishObject, finish);
}

void MainMenuScreen::Activated() {
    core::ScreenViewModel::Activated();
    // Resets whatever look an earlier SetState call left behind.
    SetState(false, false, true);
    if (_playButton != nullptr) {
        _playSubscription = _playButton->EventClick.Add([this] { OnPlayClick(); });
    }
    if (_retryButton != nullptr) {
        _retrySubscription = _retryButton->EventClick.Add([this] { Reload(); });
    }
}

void MainMenuScreen::Deactivated() {
    if (_playButton != nullptr) {
        // The id stored by Activated identifies the handler to remove; without this, the next
        // activation would add a second one and a click would run twice.
        _playButton->EventClick.Remove(_playSubscription);
    }
    if (_retryButton != nullptr) {
        _retryButton->EventClick.Remove(_retrySubscription);
    }
    core::ScreenViewModel::Deactivated();
}

void MainMenuScreen::OnPlayClick() {
    platform::Analytics::LogEvent("MainMenuPlayClick");
    // Both the player and the clip must be present; a missing sound does not keep the level screen
    // from opening.
    if (_soundPlayer && _playSound) {
        _soundPlayer->Play(*_playSound);
    }
    if (ScreenManager != nullptr) {
        ScreenManager->ShowAtTop<LevelsScreen>();
    }
}

bool MainMenuScreen::OnBackPressed() {
    if (ScreenManager == nullptr) {
        // Without a manager no question can be shown, so the press is reported as not handled.
        return false;
    }
    ScreenManager->ShowOverlay<QuitConfirmScreen>();
    return true;
}

}  // namespace tessera::menus
