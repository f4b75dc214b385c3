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

namespace tessera::app {

void PuzzleApp::DeclareFields(engine::FieldList<PuzzleApp>& fields) {
    fields.Add("LoadingScreen", &PuzzleApp::LoadingScreen)
        .Add("_uiService", &PuzzleApp::_uiService)
        .Add("ConnectionNotifyer", &PuzzleApp::ConnectionNotifyerBlueprint)
        .Add("ProgressNotSaved", &PuzzleApp::ProgressNotSavedBlueprint);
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

    container.BindSingle<puzzle::PuzzleItemService>();
    container.BindSingle<puzzle::PuzzleStructGenerator>();
    container.BindSingle<puzzle::PuzzleService>();
    container.BindSingle<puzzle::PuzzleSaveService>();
    BindConnectionNotifyer(container);
    container.BindSingle<levels::LevelService>();
    container.BindSingle<content::LevelImageService>();
    container.Bind<content::LevelImageController>(std::make_unique<content::LevelImageController>(), true);

    container.Initialize<puzzle::PuzzleSaveService>();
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

void PuzzleApp::ShowProgressNotSavedIfNeeded() {
    const engine::PreferenceStore& store = engine::PreferenceStore::Default();
    if (!store.KeepsInMemoryOnly()) {
        return;
    }
    if (!ProgressNotSavedBlueprint || _uiService.MainCanvas() == nullptr) {
        throw engine::MissingObjectError("PuzzleApp: the unsaved-progress banner or the main canvas is not set");
    }
    engine::SceneObject& banner = ProgressNotSavedBlueprint->Instantiate(&_uiService.MainCanvas()->GetTransform());
    auto* notice = banner.GetComponent<menus::ProgressNotSavedNotice>();
    if (notice == nullptr) {
        throw engine::MissingObjectError("PuzzleApp: the unsaved-progress banner's template has no ProgressNotSavedNotice");
    }
    notice->Show(store.UnsavedReason());
}

}  // namespace tessera::app
