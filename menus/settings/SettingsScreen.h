#pragma once
// The settings overlay: the effects and music volumes on two sliders. Each time it is shown the
// sliders take the stored volumes; every movement is stored at once. Back, or a tap anywhere
// around the panel, closes it.
#include "core/di/Inject.h"
#include "core/di/InjectMembers.h"
#include "core/scenes/IShowable.h"
#include "core/scenes/ScreenViewModel.h"
#include "engine/runtime/EventConnections.h"
#include "engine/scene/FieldListFwd.h"
#include "services/SoundService.h"

namespace tessera::engine {
class Button;
class Slider;
}  // namespace tessera::engine

namespace tessera::menus {

class SettingsScreen : public core::ScreenViewModel, public core::IShowable {
    TESSERA_INJECT_MEMBERS(SettingsScreen, core::ScreenViewModel, _soundService)

public:
    static void DeclareFields(engine::FieldList<SettingsScreen>& fields);

    void OnShow() override;
    void SoundValueChange(float value);
    void MusicValueChange(float value);
    void Hide();
    // Back closes the settings, as the back button does.
    bool OnBackPressed() override;

protected:
    void Activated() override;
    void Deactivated() override;

private:
    core::Inject<services::SoundService> _soundService;
    engine::Slider* _musicSlider = nullptr;
    engine::Slider* _soundSlider = nullptr;
    engine::Button* _backButton = nullptr;
    // Covers the screen around the panel.
    engine::Button* _background = nullptr;
    engine::EventConnections _connections;
};

}  // namespace tessera::menus
