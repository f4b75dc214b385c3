#include "app/PuzzleApp.h"

#include <memory>

#include "engine/scene/ComponentFactory.h"
#include "engine/scene/SceneObject.h"
#include "platform/analytics/Analytics.h"
#include "platform/s3/ObjectStorageConfigurator.h"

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

    Step("HideLoadingScreen");
    if (LoadingScreen != nullptr) {
        LoadingScreen->SetActive(false);
    }

    Step("Analytics AppLoaded");
    platform::Analytics::LogEvent("AppLoaded");
}

}  // namespace tessera::app

TESSERA_REGISTER_COMPONENT(tessera::app::PuzzleApp)
