#include "app/PuzzleApp.h"

#include <memory>

#include "content/LevelImageController.h"
#include "content/LevelImageService.h"
#include "content/music/BundleService.h"
#include "core/localization/LocalizationService.h"
#include "core/views/SceneObjectManager.h"
#include "core/views/SceneObjectPool.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Errors.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "levels/LevelService.h"
#include "menus/NeedInternetConnectionNotifyer.h"
#include "menus/ProgressNotSavedNotice.h"
#include "menus/main/MainScene.h"
#include "platform/analytics/Analytics.h"
#include "platform/s3/ObjectStorageConfigurator.h"
#include "puzzle/board/PuzzleSaveService.h"
#include "puzzle/model/PuzzleItemService.h"
#include "puzzle/model/PuzzleService.h"
#include "puzzle/model/PuzzleStructGenerator.h"
#include "services/EnergyService.h"
#include "services/RateService.h"
#include "services/SoundService.h"
#include "services/StoreService.h"

namespace tessera::app {

void PuzzleApp::DeclareFields(engine::FieldList<PuzzleApp>& fields) {
    fields.Add("LoadingScreen", &PuzzleApp::LoadingScreen)
        .Add("_uiService", &PuzzleApp::_uiService)
        .Add("ConnectionNotifyer", &PuzzleApp::ConnectionNotifyerBlueprint)
        .Add("ProgressNotSaved", &PuzzleApp::ProgressNotSavedBlueprint)
        .Add("SoundPlayer", &PuzzleApp::SoundPlayerBlueprint);
}

void PuzzleApp::StartUp() {
    platform::Analytics::LogEvent("StartLoadingApp");

    StartFramework();
    core::DiContainer& container = Kernel->Container();

    container.Bind<platform::ObjectStorageConfigurator>(
        std::make_unique<platform::ObjectStorageConfigurator>(
            platform::ObjectStorageConfiguratorConfig::FromSettings()),
        true);

    container.BindSingle<content::BundleService>();
    container.BindSingle<services::RateService>();
    container.BindStageSingle<services::StoreService>();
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

    container.Initialize<services::RateService>();
    container.Initialize<puzzle::PuzzleSaveService>();
    container.Initialize<services::EnergyService>();
    container.Initialize<services::SoundService>();
    container.Initialize<puzzle::PuzzleItemService>();
    container.Initialize<levels::LevelService>();

    container.ResolveAll(*this);

    if (LoadingScreen != nullptr) {
        LoadingScreen->SetActive(false);
    }

    _sceneManager->ShowScene<menus::MainScene>();
    ShowProgressNotSavedIfNeeded();

    platform::Analytics::LogEvent("AppLoaded");
}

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
