#pragma once
// The base of scene behaviours: the root of a scene's tree of objects, made once from its template
// by the scene manager. Its creation step makes the scene's screen manager (which makes the
// default screen) while the template is being copied, so the screens exist before the scene is
// first shown. Each subclass names its default screen class in its constructor.
#include <memory>

#include "core/di/Inject.h"
#include "core/di/InjectMembers.h"
#include "core/scenes/IHidable.h"
#include "core/scenes/IShowable.h"
#include "core/scenes/ScreenManager.h"
#include "core/views/ViewModelBehaviour.h"
#include "core/views/ViewType.h"

namespace tessera::core {

class SceneManager;

class SceneViewModel : public ViewModelBehaviour<>, public IShowable, public IHidable {
    TESSERA_INJECT_MEMBERS(SceneViewModel, ViewModelBehaviour<>, _sceneManager)

public:
    ~SceneViewModel() override;

    core::SceneManager* SceneManager() const { return _sceneManager.Get(); }
    core::ScreenManager* ScreenManager() const { return _screenManager.get(); }

    // Asks the scene manager to show this scene.
    void Show();
    // Shows the screens that were up when the scene was left.
    void OnShow() override;
    // Hides every up screen (they stay remembered for the next showing).
    void OnHide() override;

protected:
    // The class of the scene's default screen; subclasses set it in their constructor.
    const ViewType* DefaultScreenType = nullptr;

    // The creation step; a subclass that overrides it calls this first.
    void Created() override;

private:
    Inject<core::SceneManager> _sceneManager;
    std::unique_ptr<core::ScreenManager> _screenManager;
};

}  // namespace tessera::core
