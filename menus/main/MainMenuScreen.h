#pragma once
// The main menu. Its one real action is play; the retry button and the in-progress and error
// looks exist for flows that do not show them yet.
#include "core/di/Inject.h"
#include "core/di/InjectMembers.h"
#include "core/scenes/ScreenViewModel.h"
#include "engine/audio/AudioClip.h"
#include "engine/runtime/Event.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/ResourceHandle.h"
#include "services/SoundPlayer.h"

namespace tessera::engine {
class Button;
class SceneObject;
}  // namespace tessera::engine

namespace tessera::menus {

class MainMenuScreen : public core::ScreenViewModel {
    TESSERA_INJECT_MEMBERS(MainMenuScreen, core::ScreenViewModel, _soundPlayer)

public:
    static void DeclareFields(engine::FieldList<MainMenuScreen>& fields);

    // Shows the error, in-progress and ready looks as the flags say.
    void SetState(bool error, bool process, bool finish);
    void OnPlayClick();
    // Has no effect.
    void Reload() {}
    // Back asks whether to leave the game.
    bool OnBackPressed() override;

protected:
    void Activated() override;
    void Deactivated() override;

private:
    core::Inject<services::SoundPlayer> _soundPlayer;
    engine::Button* _playButton = nullptr;
    engine::Button* _retryButton = nullptr;
    engine::SceneObject* _finishObject = nullptr;
    engine::SceneObject* _processObject = nullptr;
    engine::SceneObject* _errorObject = nullptr;
    engine::ResourceHandle<engine::AudioClip> _playSound;
    engine::Subscription _playSubscription = 0;
    engine::Subscription _retrySubscription = 0;
};

}  // namespace tessera::menus
