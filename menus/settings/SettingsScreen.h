#pragma once
// The settings overlay: the effects and music volumes on two sliders, and switches for the optional
// ways to play (the timer, the picture preview, turned pieces). Each time it is shown the controls take the
// stored values; every change is stored at once. Back, or a tap anywhere
// around the panel, closes it.
#include "core/di/Inject.h"
#include "core/di/InjectMembers.h"
#include "core/save/PuzzleGameSaveService.h"
#include "core/scenes/IShowable.h"
#include "core/scenes/ScreenViewModel.h"
#include "engine/runtime/EventConnections.h"
#include "engine/scene/FieldListFwd.h"
#include "services/SoundService.h"

namespace tessera::engine {
class Button;
class Slider;
class Toggle;
}  // namespace tessera::engine

namespace tessera::menus {

class SettingsScreen : public core::ScreenViewModel, public core::IShowable {
    TESSERA_INJECT_MEMBERS(SettingsScreen, core::ScreenViewModel, _soundService, _gameSaveService)

public:
    static void DeclareFields(engine::FieldList<SettingsScreen>& fields);

    void OnShow() override;
    void SoundValueChange(float value);
    void MusicValueChange(float value);
    void TimerChange(bool on);
    void PreviewChange(bool on);
    void RotationChange(bool on);
    void Hide();
    // Opens the credits (pictures', fonts' and libraries' authors and licences) over the settings.
    void ToCredits();
    // Back closes the settings, as the back button does.
    bool OnBackPressed() override;

protected:
    void Activated() override;
    void Deactivated() override;

private:
    void ShowOptions();
    void ChangeOption(bool core::GameOptionsState::*option, bool on);

    core::Inject<services::SoundService> _soundService;
    core::Inject<core::PuzzleGameSaveService> _gameSaveService;
    engine::Slider* _musicSlider = nullptr;
    engine::Slider* _soundSlider = nullptr;
    engine::Button* _backButton = nullptr;
    // Optional switches of the ways to play.
    engine::Toggle* _timerToggle = nullptr;
    engine::Toggle* _previewToggle = nullptr;
    engine::Toggle* _rotationToggle = nullptr;
    // Covers the screen around the panel.
    engine::Button* _background = nullptr;
    engine::Button* _creditsButton = nullptr;
    engine::EventConnections _connections;
};

}  // namespace tessera::menus
