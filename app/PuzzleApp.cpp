#include "app/PuzzleApp.h"

#include <memory>

#include "content/music/BundleService.h"
#include "engine/scene/ComponentFactory.h"
#include "engine/scene/SceneObject.h"
#include "levels/LevelService.h"
#include "platform/analytics/Analytics.h"
#include "platform/s3/ObjectStorageConfigurator.h"
#include "puzzle/board/PuzzleSaveService.h"
#include "puzzle/model/PuzzleItemService.h"
#include "puzzle/model/PuzzleService.h"
#include "puzzle/model/PuzzleStructGenerator.h"

namespace tessera::app {

void PuzzleApp::DeclareFields(engine::FieldList<PuzzleApp>& fields) {
    fields.Add("LoadingScreen", &PuzzleApp::LoadingScreen);
}

void PuzzleApp::StartUp() {
    Step("Analytics StartLoadingApp");
    platform::Analytics::LogEvent("StartLoadingApp");

    StartFramework();
    core::DiContainer& container = Kernel->Container();

    Step("Bind<ObjectStorageConfigurator>");
    container.Bind<platform::ObjectStorageConfigurator>(
        std::make_unique<platform::ObjectStorageConfigurator>(
            platform::ObjectStorageConfiguratorConfig::FromSettings()),
        true);

    Step("BindSingle<BundleService>");
    container.BindSingle<content::BundleService>();

    Step("BindSingle<PuzzleItemService>");
    container.BindSingle<puzzle::PuzzleItemService>();
    Step("BindSingle<PuzzleStructGenerator>");
    container.BindSingle<puzzle::PuzzleStructGenerator>();
    Step("BindSingle<PuzzleService>");
    container.BindSingle<puzzle::PuzzleService>();
    Step("BindSingle<PuzzleSaveService>");
    container.BindSingle<puzzle::PuzzleSaveService>();
    Step("BindSingle<LevelService>");
    container.BindSingle<levels::LevelService>();

    Step("Initialize<PuzzleSaveService>");
    container.Initialize<puzzle::PuzzleSaveService>();
    Step("Initialize<PuzzleItemService>");
    container.Initialize<puzzle::PuzzleItemService>();
    Step("Initialize<LevelService>");
    container.Initialize<levels::LevelService>();

    Step("HideLoadingScreen");
    if (LoadingScreen != nullptr) {
        LoadingScreen->SetActive(false);
    }

    Step("Analytics AppLoaded");
    platform::Analytics::LogEvent("AppLoaded");
}

}  // namespace tessera::app

TESSERA_REGISTER_COMPONENT(tessera::app::PuzzleApp)
