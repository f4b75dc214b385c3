#pragma once
// The framework's application behaviour: builds the kernel and registers the framework services in
// their fixed order when the engine creates it. Every service is filled at the moment it is
// registered, so the order decides which members are filled. The game's own application
// behaviour derives from it and registers the game's services after the framework's.
//
// The engine "creates" the behaviour when its object is first activated: the host keeps the
// application object inactive until the loading screen has been presented, so the loading screen
// is really seen, and whatever fails during start-up leaves it up.
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "core/di/AppKernel.h"
#include "core/localization/ILocalizationDataProvider.h"
#include "core/localization/LocalizationService.h"
#include "core/localization/UiService.h"
#include "core/save/GameSaveService.h"
#include "core/scenes/SceneManager.h"
#include "core/views/SceneObjectManager.h"
#include "core/views/SceneObjectPool.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Component.h"

namespace tessera::app {

template <class TBalance, class TGameSaveService>
class App : public engine::Component {
public:
    ~App() override {
        if (Kernel) {
            Kernel->Dispose();
        }
    }

    // The start-up order is the spine of the program: tests pin it by watching the container's
    // calls (core::AppKernel::SetObserver).
    bool StartUpCompleted() const { return _completed; }

protected:
    std::shared_ptr<core::AppKernel> Kernel;

    void Activated() override {
        if (_started) {
            return;
        }
        _started = true;
        try {
            StartUp();
            _completed = true;
        } catch (const std::exception& error) {
            // Start-up ends here: nothing after the failing step runs, the loading screen stays.
            engine::Log::Error(error.what());
        }
    }

    // The whole sequence; the game's behaviour overrides it and calls StartFramework in place.
    virtual void StartUp() { StartFramework(); }

    // The framework part of start-up.
    void StartFramework() {
        Kernel = core::AppKernel::Create();
        core::DiContainer& container = Kernel->Container();

        container.template Bind<core::UiService>(&_uiService, false);
        container.template Initialize<core::UiService>();

        auto balance = container.template BindSingle<TBalance>();
        balance.template Bind<core::ILocalizationDataProvider>();

        auto saves = container.template BindSingle<TGameSaveService>();
        saves.template Bind<core::GameSaveService>();

        container.template BindStageSingle<core::SceneObjectManager>();
        container.template BindSingle<core::SceneObjectPool>();
        container.template BindSingle<core::LocalizationService>();
        container.template BindSingle<core::SceneManager>();

        container.template Initialize<TBalance>();
        container.template Initialize<core::LocalizationService>();
    }

    // The UI camera and the main canvas, set with the scene.
    core::UiService _uiService;

private:
    bool _started = false;
    bool _completed = false;
};

}  // namespace tessera::app
