#pragma once
// The game's application behaviour: the framework's start-up, then the game's services in their
// fixed order, then the loading screen goes and the main scene comes. Services that the game does
// not have yet are simply not in the sequence; the order of those that are is fixed.
#include <memory>
#include <optional>
#include <string>

#include "app/App.h"
#include "content/Disposer.h"
#include "core/balance/PuzzleBalance.h"
#include "core/di/Inject.h"
#include "core/di/InjectMembers.h"
#include "core/localization/UiService.h"
#include "core/save/PuzzleGameSaveService.h"
#include "core/scenes/SceneManager.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/ResourceHandle.h"
#include "engine/scene/SceneTemplate.h"
#include "platform/ads/IAdsPlatform.h"
#include "puzzle/model/PuzzleModel.h"
#include "puzzle/types/Difficult.h"
#include "services/SoundPlayer.h"
#include "services/ads/AdServiceConfig.h"
#include "services/notifications/PushNotificationService.h"

namespace tessera::engine {
class SceneObject;
}

namespace tessera::app {

class PuzzleApp : public App<core::PuzzleBalance, core::PuzzleGameSaveService> {
    TESSERA_INJECT_MEMBERS(PuzzleApp, void, _sceneManager)
public:
    static void DeclareFields(engine::FieldList<PuzzleApp>& fields);

    engine::SceneObject* LoadingScreen = nullptr;
    // The connection notice's look, copied under the main canvas at its start-up step.
    engine::TemplateHandle ConnectionNotifyerBlueprint;
    // The banner saying that progress can't be saved, copied under the main canvas once the main
    // scene is up, in a run whose preference file can't be used.
    engine::TemplateHandle ProgressNotSavedBlueprint;
    // The music and effects player, copied into the scene at its start-up step: it fills itself
    // when it is made, so it is made once the services it reads are bound.
    engine::TemplateHandle SoundPlayerBlueprint;
    // The reminders, an object of the boot scene: scheduled before anything else starts.
    services::PushNotificationService* PushNotifications = nullptr;
    core::UiService& GetUiService() { return _uiService; }
    core::SceneManager* SceneManager() const { return _sceneManager.Get(); }
    services::SoundPlayer* GetSoundPlayer() const { return _soundPlayer; }

    // A puzzle to start straight after start-up ("Category/Image"), as the level play screen
    // would: a saved board of that difficulty is resumed.
    struct PlayRequest {
        std::string Level;
        puzzle::Difficult Difficult = puzzle::Difficult::Easy;
        std::optional<engine::Vector2Int> Grid;
    };
    std::optional<PlayRequest> PlayOnStart;

protected:
    void StartUp() override;

private:
    void BindConnectionNotifyer(core::DiContainer& container);
    void BindSoundPlayer(core::DiContainer& container);
    void BindStackCameraController(core::DiContainer& container);
    void StartPlay(core::DiContainer& container, const PlayRequest& request);
    void ShowProgressNotSavedIfNeeded();
    void ScheduleReminders();
    void BindAdService(core::DiContainer& container);

    core::Inject<core::SceneManager> _sceneManager;
    services::SoundPlayer* _soundPlayer = nullptr;
    engine::ResourceHandle<services::AdServiceConfig> _adServiceConfig;
    // The desktop's house ads, shown by an overlay above every screen; lives as long as the game.
    std::unique_ptr<platform::IAdsPlatform> _adsPlatform;
    std::unique_ptr<content::Disposer> _uiCameraRegistration;
    std::unique_ptr<puzzle::PuzzleModel> _playedPuzzle;
};

}  // namespace tessera::app
