#include "menus/settings/SettingsScreen.h"

#include "core/scenes/ScreenManager.h"
#include "engine/scene/FieldList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

namespace tessera::menus {

void SettingsScreen::DeclareFields(engine::FieldList<SettingsScreen>& fields) {
    fields.Add("_musicSlider", &SettingsScreen::_musicSlider)
        .Add("_soundSlider", &SettingsScreen::_soundSlider)
        .Add("_backButton", &SettingsScreen::_backButton)
        .Add("_background", &SettingsScreen::_background);
}

void SettingsScreen::OnShow() {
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
        _connections.Connect(_soundSlider->EventValueChanged, [this](float value) { SoundValueChange(value); });
    }
    if (_musicSlider != nullptr) {
        _connections.Connect(_musicSlider->EventValueChanged, [this](float value) { MusicValueChange(value); });
    }
    for (engine::Button* closing : {_backButton, _background}) {
        if (closing != nullptr) {
            _connections.Connect(closing->EventClick, [this] { Hide(); });
        }
    }
}

void SettingsScreen::Deactivated() {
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

bool SettingsScreen::OnBackPressed() {
    Hide();
    return true;
}

void SettingsScreen::Hide() {
    if (ScreenManager != nullptr) {
        ScreenManager->HideOverlay<SettingsScreen>();
    }
}

}  // namespace tessera::menus
