/*
 * Ties a scene to its screens: creation makes the screen manager, and showing or hiding the scene
 * is passed on to it. Show() goes through the scene manager, which calls back OnShow(), so
 * Created() must have run before either.
 */
#include "core/scenes/SceneViewModel.h"

#include <stdexcept>

#include "core/scenes/SceneManager.h"

namespace tessera::core {

SceneViewModel::~SceneViewModel() = default;

void SceneViewModel::Created() {
    // Checked here because a subclass sets the class in its constructor, which has finished by the
    // time this step runs.
    if (DefaultScreenType == nullptr) {
        throw std::logic_error("SceneViewModel::Created(): " + ClassName() +
                               " names no default screen class (set DefaultScreenType in its constructor)");
    }
    _screenManager = std::make_unique<core::ScreenManager>(*DefaultScreenType);
}

void SceneViewModel::Show() {
    if (!_sceneManager) {
        throw std::logic_error("SceneViewModel::Show(): " + ClassName() +
                               " was not filled with a SceneManager");
    }
    _sceneManager->ShowScene(*this);
}

void SceneViewModel::OnShow() {
    _screenManager->OnShow();
}

void SceneViewModel::OnHide() {
    _screenManager->OnHide();
}

}  // namespace tessera::core
