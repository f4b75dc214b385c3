/*
 * Brings the game up in one pass. StartUp schedules the reminders, starts the framework, binds
 * services into its container, initializes some of them, resolves this object's injected members
 * and then shows the main scene. Steps that need a scene object copy a template and look for a
 * component on the copy; a missing template or component ends start-up with MissingObjectError.
 * The order carries dependencies: the advertising step resolves the storage access bound earlier,
 * and _sceneManager is used only after ResolveAll.
 */
#include "app/PuzzleApp.h"

#include <memory>

#include "app/MainSceneOpener.h"
#include "app/PuzzleLauncher.h"
#include "app/RateScreenOpener.h"
#include "app/RewardedAdShow.h"
#include "content/LevelImageController.h"
#include "content/LevelImageService.h"
#include "content/music/BundleService.h"
#include "core/localization/LocalizationService.h"
#include "core/views/SceneObjectManager.h"
#include "core/views/SceneObjectPool.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/SceneCamera.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "levels/CategoryModel.h"
#include "levels/LevelService.h"
#include "menus/NeedInternetConnectionNotifyer.h"
#include "menus/ProgressNotSavedNotice.h"
#include "menus/main/MainScene.h"
#include "platform/ads/HouseAdOverlay.h"
#include "platform/ads/HouseAdsPlatform.h"
#include "platform/analytics/Analytics.h"
#include "platform/links/DesktopStoreLinks.h"
#include "platform/s3/ObjectStorageConfigurator.h"
#include "puzzle/board/PuzzleSaveService.h"
#include "puzzle/board/PuzzleScene.h"
#include "puzzle/board/StackCameraController.h"
#include "puzzle/model/PuzzleItemService.h"
#include "puzzle/model/PuzzleService.h"
#include "puzzle/model/PuzzleStructGenerator.h"
#include "services/EnergyService.h"
#include "services/RateService.h"
#include "services/SoundService.h"
#include "services/StoreService.h"
#include "services/ads/AdService.h"
#include "services/ads/RemoteConfigService.h"

namespace tessera::app {

// The strings are the names the fields are declared under, and some differ from the member:
// "_pushNotificationService" stands for PushNotifications, "SoundPlayer" for SoundPlayerBlueprint.
// Renaming a member must therefore leave its string alone.
void PuzzleApp::DeclareFields(engine::FieldList<PuzzleApp>& fields) {
    fields.Add("LoadingScreen", &PuzzleApp::LoadingScreen)
        .Add("_uiService", &PuzzleApp::_uiService)
        .Add("ConnectionNotifyer", &PuzzleApp::ConnectionNotifyerBlueprint)
        .Add("ProgressNotSaved", &PuzzleApp::ProgressNotSavedBlueprint)
        .Add("SoundPlayer", &PuzzleApp::SoundPlayerBlueprint)
        .Add("_pushNotificationService", &PuzzleApp::PushNotifications)
        .Add("_adServiceConfig", &PuzzleApp::_adServiceConfig);
}

void PuzzleApp::StartUp() {
    ScheduleReminders();
    platform::Analytics::LogEvent("StartLoadingApp");

    // Comes before the container is taken from Kernel, since every bind below goes into that
    // container.
    StartFramework();
    core::DiContainer& container = Kernel->Container();

    // Bound ahead of the advertising step, which resolves it and throws when it gets null.
    container.Bind<platform::ObjectStorageConfigurator>(
        std::make_unique<platform::ObjectStorageConfigurator>(
            platform::ObjectStorageConfiguratorConfig::FromSettings()),
        true);

    container.BindSingle<content::BundleService>();
    container.BindSingle<services::RateService>();
    container.BindStageSingle<services::StoreService>();
    // The store's links, beside the store: the rate screen opens the game's page through them.
    container.Bind<platform::IStoreLinks>(std::make_unique<platform::DesktopStoreLinks>(), false);
    container.BindStageSingle<services::RemoteConfigService>();
    container.BindSingle<services::SoundService>();

    container.BindSingle<puzzle::PuzzleItemService>();
    container.BindSingle<puzzle::PuzzleStructGenerator>();
    container.BindSingle<puzzle::PuzzleService>();
    container.BindSingle<services::EnergyService>();
    container.BindSingle<puzzle::PuzzleSaveService>();
    BindConnectionNotifyer(container);
    container.BindSingle<levels::LevelService>();
    container.BindSingle<content::LevelImageService>();
    container.Bind<content::LevelImageController>(std::make_unique<content::LevelImageController>(), true);
    BindSoundPlayer(container);
    BindAdService(container);

    // Initialization is a second pass, so a service initialized here finds the ones above already
    // bound, whatever their place in the list. A service added to the game needs its bind before
    // this point if one of these looks it up.
    container.Initialize<services::RateService>();
    container.Initialize<puzzle::PuzzleSaveService>();
    container.Initialize<services::EnergyService>();
    container.Initialize<services::SoundService>();
    container.Initialize<puzzle::PuzzleItemService>();
    container.Initialize<levels::LevelService>();
    BindStackCameraController(container);
    container.BindSingle<PuzzleLauncher>().Bind<menus::IPuzzleLauncher>();

    // Fills _sceneManager, which the very next bind dereferences: MainSceneOpener keeps a
    // reference to the manager, so it can't be made any earlier.
    container.ResolveAll(*this);
    container.Bind<puzzle::IMainSceneOpener>(
        std::unique_ptr<puzzle::IMainSceneOpener>(std::make_unique<MainSceneOpener>(*_sceneManager)), false);
    container.Bind<puzzle::IRateScreenOpener>(
        std::unique_ptr<puzzle::IRateScreenOpener>(std::make_unique<RateScreenOpener>()), false);

    // A loading screen is optional; without one, start-up goes straight on to the main scene.
    if (LoadingScreen != nullptr) {
        LoadingScreen->SetActive(false);
    }

    _sceneManager->ShowScene<menus::MainScene>();
    ShowProgressNotSavedIfNeeded();

    platform::Analytics::LogEvent("AppLoaded");
    // Runs last, over a main scene that is already up, so a request naming an unknown level leaves
    // the player in the menu.
    if (PlayOnStart) {
        StartPlay(container, *PlayOnStart);
    }
}

// The interface camera is registered only if there is one; the controller is bound either way. The
// registration goes into a member because it is an owned Disposer: held in a local, it would be
// destroyed at the end of the block.
void PuzzleApp::BindStackCameraController(core::DiContainer& container) {
    auto stack = std::make_unique<puzzle::StackCameraController>();
    if (_uiService.UiCamera() != nullptr) {
        _uiCameraRegistration = stack->Registrate(_uiService.UiCamera()->Camera(), 100);
    }
    // The move empties `stack`, so the camera has to be registered before this line.
    container.Bind<puzzle::StackCameraController>(std::move(stack), true);
}

// Looks the level up by its "Category/Image" text: a level with category "Animals" and image "cat"
// answers to "Animals/cat" alone, compared exactly, case included. The loops run to the end, so if
// two levels had the same text the later one would be played.
void PuzzleApp::StartPlay(core::DiContainer& container, const PlayRequest& request) {
    levels::LevelModel* found = nullptr;
    for (levels::CategoryModel* category : container.Resolve<levels::LevelService>()->CategoryModels()) {
        for (levels::LevelModel* level : category->Levels) {
            if (level->Def().Category + "/" + level->Def().Image == request.Level) {
                found = level;
            }
        }
    }
    if (found == nullptr) {
        engine::Log::Error("--play: no level " + request.Level + " in the design data; the menu stays");
        return;
    }
    // Only a request with a grid passes one on; otherwise the model is built from the level and
    // difficulty alone. It is kept in a member because Show gets it by reference and its detached
    // task may go on after this method returns.
    _playedPuzzle = request.Grid
                        ? std::make_unique<puzzle::PuzzleModel>(*found, request.Difficult, *request.Grid)
                        : std::make_unique<puzzle::PuzzleModel>(*found, request.Difficult);
    _sceneManager->Get<puzzle::PuzzleScene>().Show(*_playedPuzzle).Detach();
}

// Unlike the binding steps, which throw when their object is missing, this one logs and returns,
// and StartUp carries on.
void PuzzleApp::ScheduleReminders() {
    // Reminders are never worth a game that does not start: Initialize logs its own failures.
    if (PushNotifications == nullptr) {
        engine::Log::Error("PuzzleApp: the reminders are not set; none is scheduled");
        return;
    }
    PushNotifications->Initialize();
}

// Builds the advertising from the bottom up: storage and overlay go into the platform, the
// platform and the configuration into the service. The platform is kept in _adsPlatform because
// the service is given only a reference to it. Any missing piece throws, which leaves StartUp
// before the Initialize calls.
void PuzzleApp::BindAdService(core::DiContainer& container) {
    if (!_adServiceConfig) {
        throw engine::MissingObjectError("PuzzleApp: the advertising configuration is not set");
    }
    auto* storage = container.Resolve<platform::ObjectStorageConfigurator>();
    if (storage == nullptr) {
        throw engine::MissingObjectError(
            "PuzzleApp: the house ads need the storage access, which is not bound");
    }
    platform::HouseAdOverlay& overlay =
        platform::HouseAdOverlay::Create(engine::Scene::Current(), _uiService.UiCamera());
    _adsPlatform = std::make_unique<platform::HouseAdsPlatform>(*storage, overlay);
    auto ads = std::make_unique<services::AdService>(*_adServiceConfig, *_adsPlatform);
    // Taken before the move below empties `ads`. The service itself stays at the same address when
    // its ownership passes on, so the reference still holds for RewardedAdShow.
    services::AdService& service = *ads;
    container.Bind<services::AdService>(std::move(ads), true);
    // The energy screen's watch-a-video offer, which the menus cannot reach by themselves.
    container.Bind<menus::IRewardedAdShow>(
        std::unique_ptr<menus::IRewardedAdShow>(std::make_unique<RewardedAdShow>(service)), false);
}

// Template and canvas are checked together before the copy is made, since the canvas's transform
// becomes its parent. What gets bound is the component on that copy, under the content side's
// interface, so the notice object has to stay in the scene while anything may still ask for it.
void PuzzleApp::BindConnectionNotifyer(core::DiContainer& container) {
    if (!ConnectionNotifyerBlueprint || _uiService.MainCanvas() == nullptr) {
        throw engine::MissingObjectError("PuzzleApp: the connection notice or the main canvas is not set");
    }
    engine::SceneObject& notice =
        ConnectionNotifyerBlueprint->Instantiate(&_uiService.MainCanvas()->GetTransform());
    auto* notifyer = notice.GetComponent<menus::NeedInternetConnectionNotifyer>();
    if (notifyer == nullptr) {
        throw engine::MissingObjectError(
            "PuzzleApp: the connection notice's template has no NeedInternetConnectionNotifyer");
    }
    container.Bind<content::INeedInternetConnectionNotifyer>(notifyer, true);
}

// The copy is made without a parent, so it doesn't hang under the main canvas as the notices do.
// The component found on it is both bound and kept in _soundPlayer, which is what GetSoundPlayer
// returns; before this step that getter gives null.
void PuzzleApp::BindSoundPlayer(core::DiContainer& container) {
    if (!SoundPlayerBlueprint) {
        throw engine::MissingObjectError("PuzzleApp: the sound player is not set");
    }
    engine::SceneObject& holder = SoundPlayerBlueprint->Instantiate(nullptr);
    _soundPlayer = holder.GetComponent<services::SoundPlayer>();
    if (_soundPlayer == nullptr) {
        throw engine::MissingObjectError("PuzzleApp: the sound player's template has no SoundPlayer");
    }
    container.Bind<services::SoundPlayer>(_soundPlayer, true);
}

// Does nothing when the preference store can write its file. The banner's template is checked only
// after that early return, so an ordinary run starts even without one, while a run that keeps
// progress in memory only throws if it is missing.
void PuzzleApp::ShowProgressNotSavedIfNeeded() {
    const engine::PreferenceStore& store = engine::PreferenceStore::Default();
    if (!store.KeepsInMemoryOnly()) {
        return;
    }
    if (!ProgressNotSavedBlueprint || _uiService.MainCanvas() == nullptr) {
        throw engine::MissingObjectError(
            "PuzzleApp: the unsaved-progress banner or the main canvas is not set");
    }
    engine::SceneObject& banner =
        ProgressNotSavedBlueprint->Instantiate(&_uiService.MainCanvas()->GetTransform());
    auto* notice = banner.GetComponent<menus::ProgressNotSavedNotice>();
    if (notice == nullptr) {
        throw engine::MissingObjectError(
            "PuzzleApp: the unsaved-progress banner's template has no ProgressNotSavedNotice");
    }
    notice->Show(store.UnsavedReason());
}

}  // namespace tessera::app
