/*
 * Moves values both ways between the settings widgets and two services: volumes belong to the
 * sound service, the three switches to the saved game options. OnShow copies stored values into
 * the widgets silently; after that, widget events carry the player's changes back. The connections
 * exist only between Activated and Deactivated. A missing widget or service disables just its own
 * part.
 */
#include "menus/settings/SettingsScreen.h"

#include "core/scenes/ScreenManager.h"
#include "engine/scene/FieldList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "menus/credits/CreditsScreen.h"

namespace tessera::menus {

void SettingsScreen::DeclareFields(engine::FieldList<SettingsScreen>& fields) {
    fields.Add("_musicSlider", &SettingsScreen::_musicSlider)
        .Add("_soundSlider", &SettingsScreen::_soundSlider)
        .Add("_backButton", &SettingsScreen::_backButton)
        .Add("_background", &SettingsScreen::_background)
        .Add("_creditsButton", &SettingsScreen::_creditsButton)
        .Add("_timerToggle", &SettingsScreen::_timerToggle)
        .Add("_previewToggle", &SettingsScreen::_previewToggle)
        .Add("_rotationToggle", &SettingsScreen::_rotationToggle);
}

void SettingsScreen::OnShow() {
    // Comes before the sound service check so that the switches are filled in even without that
    // service.
    ShowOptions();
    if (!_soundService) {
        return;
    }
    // Showing the stored volumes is not a change: nothing is written back.
    if (_soundSlider != nullptr) {
        _soundSlider->SetValueWithoutNotify(_soundService->SoundValue());
    }
    if (_musicSlider != nullptr) {
        _musicSlider->SetValueWithoutNotify(_soundService->MusicValue());
    }
}

void SettingsScreen::Activated() {
    core::ScreenViewModel::Activated();
    if (_soundSlider != nullptr) {
        _connections.Connect(_soundSlider->EventValueChanged,
                             [this](float value) { SoundValueChange(value); });
    }
    if (_musicSlider != nullptr) {
        _connections.Connect(_musicSlider->EventValueChanged,
                             [this](float value) { MusicValueChange(value); });
    }
    if (_timerToggle != nullptr) {
        _connections.Connect(_timerToggle->EventValueChanged, [this](bool on) { TimerChange(on); });
    }
    if (_previewToggle != nullptr) {
        _connections.Connect(_previewToggle->EventValueChanged, [this](bool on) { PreviewChange(on); });
    }
    if (_rotationToggle != nullptr) {
        _connections.Connect(_rotationToggle->EventValueChanged, [this](bool on) { RotationChange(on); });
    }
    if (_creditsButton != nullptr) {
        _connections.Connect(_creditsButton->EventClick, [this] { ToCredits(); });
    }
    // The back button and the background behave alike: a click on either closes the overlay.
    for (engine::Button* closing : {_backButton, _background}) {
        if (closing != nullptr) {
            _connections.Connect(closing->EventClick, [this] { Hide(); });
        }
    }
}

void SettingsScreen::Deactivated() {
    // Drops all connections at once; their handlers capture this screen, and left in place they
    // would be doubled by the next activation.
    _connections.DisconnectAll();
    core::ScreenViewModel::Deactivated();
}

void SettingsScreen::SoundValueChange(float value) {
    if (_soundService) {
        _soundService->SetSoundValue(value);
    }
}

void SettingsScreen::MusicValueChange(float value) {
    if (_soundService) {
        _soundService->SetMusicValue(value);
    }
}

// Sets the switches without notifying, since a notification would run the change handlers for
// values that were just read from the record.
void SettingsScreen::ShowOptions() {
    if (!_gameSaveService) {
        return;
    }
    const core::GameOptionsState& options = _gameSaveService->GameOptions().Data();
    if (_timerToggle != nullptr) {
        _timerToggle->SetIsOnWithoutNotify(options.Timer);
    }
    if (_previewToggle != nullptr) {
        _previewToggle->SetIsOnWithoutNotify(options.Preview);
    }
    if (_rotationToggle != nullptr) {
        _rotationToggle->SetIsOnWithoutNotify(options.Rotation);
    }
}

void SettingsScreen::TimerChange(bool on) {
    ChangeOption(&core::GameOptionsState::Timer, on);
}

void SettingsScreen::PreviewChange(bool on) {
    ChangeOption(&core::GameOptionsState::Preview, on);
}

void SettingsScreen::RotationChange(bool on) {
    ChangeOption(&core::GameOptionsState::Rotation, on);
}

// One path for all three switches: the member pointer says which flag to change, so a new switch
// needs only a handler that passes its own flag.
void SettingsScreen::ChangeOption(bool core::GameOptionsState::*option, bool on) {
    if (!_gameSaveService) {
        return;
    }
    // Taken by reference so that the assignment below reaches the service's own record and not a
    // copy.
    auto& record = _gameSaveService->GameOptions();
    // An unchanged value causes no flush: with Timer already true, a call with true returns here,
    // while false is stored and flushed.
    if (record.Data().*option == on) {
        return;
    }
    record.Data().*option = on;
    // Must follow the assignment, or the flush would run on the old value.
    record.Flush();
}

bool SettingsScreen::OnBackPressed() {
    Hide();
    return true;
}

void SettingsScreen::Hide() {
    if (ScreenManager != nullptr) {
        ScreenManager->HideOverlay<SettingsScreen>();
    }
}

void SettingsScreen::ToCredits() {
    if (ScreenManager != nullptr) {
        // Settings are not hidden here; the credits screen is fetched from the manager and shows
        // itself.
        ScreenManager->GetScreen<CreditsScreen>().Show();
    }
}

}  // namespace tessera::menus
