/*
 * Makes scenes on demand and switches between them. A request looks in the map by class first; on
 * a miss the template is copied, its scene component found, filled and initialized, and only then
 * entered in the map. Showing a scene hides the current one, lets the new one prepare itself, and
 * activates its object last.
 */
#include "core/scenes/SceneManager.h"

#include "core/scenes/TemplatePath.h"
#include "core/views/ViewFill.h"
#include "engine/runtime/Errors.h"
#include "engine/scene/SceneObject.h"

namespace tessera::core {

std::string SceneManager::TemplatePathOf(const ViewType& type) {
    return TemplatePath(SceneResourcePath, type.ShortName(), "Scene");
}

void SceneManager::ThrowWrongClass(const SceneViewModel& scene, const ViewType& requested) {
    throw engine::InvalidConversionError("Unable to cast object of type '" + scene.ClassName() +
                                         "' to type '" + requested.FullName() + "'.");
}

SceneViewModel* SceneManager::Find(const ViewType& type) const {
    auto it = _scenes.find(type.Index());
    return it == _scenes.end() ? nullptr : it->second;
}

// Returns null only when the scene does not exist and create is false; a failure to make one
// throws. An existing scene is returned as it is, with active ignored.
SceneViewModel* SceneManager::GetScene(const ViewType& type, bool create, bool active) {
    if (SceneViewModel* existing = Find(type)) {
        return existing;
    }
    if (!create) {
        return nullptr;
    }
    if (!_sceneObjectManager) {
        throw engine::MissingObjectError("SceneManager: it was not filled with a SceneObjectManager");
    }
    engine::SceneObject& copy = _sceneObjectManager->Instantiate(TemplatePathOf(type), nullptr);
    engine::Component* found = type.FindOn(copy);
    auto* scene = dynamic_cast<SceneViewModel*>(found);
    // Null has two causes, told apart in the message: the component is not on the copy, or it is
    // there but is no SceneViewModel. The copy is deactivated first so that it does not stay
    // visible.
    if (scene == nullptr) {
        copy.SetActive(false);
        throw engine::InvalidConversionError(
            found == nullptr
                ? "The template " + TemplatePathOf(type) + " has no " + type.FullName() + " on its root"
                : type.FullName() + " is not a tessera::core::SceneViewModel");
    }
    if (!active) {
        copy.SetActive(false);
    }
    // Injected members are filled before Initialize, which may use them.
    type.Fill(KernelContainer("SceneManager"), *scene);
    if (auto* initializable = dynamic_cast<IInitializable*>(scene)) {
        initializable->Initialize();
    }
    // Entered last, so a scene whose filling or Initialize throws is not kept, and the next
    // request makes a new copy.
    _scenes.emplace(type.Index(), scene);
    return scene;
}

SceneViewModel& SceneManager::Get(const ViewType& type) {
    return *GetScene(type, true, false);
}

SceneViewModel& SceneManager::ShowScene(const ViewType& type) {
    SceneViewModel& scene = *GetScene(type, true, false);
    ShowScene(scene);
    return scene;
}

void SceneManager::ShowScene(SceneViewModel& scene) {
    if (_currentSceneBehaviour != nullptr) {
        Hide(*_currentSceneBehaviour);
    }
    // The scene refreshes while still inactive, so old contents are not seen; during this call
    // CurrentSceneBehaviour() still returns the scene before it.
    scene.OnShow();
    _currentSceneBehaviour = &scene;
    scene.Object().SetActive(true);
}

void SceneManager::Hide(SceneViewModel& scene) {
    scene.Object().SetActive(false);
    scene.OnHide();
}

void SceneManager::Hide(const ViewType& type) {
    // A scene that was not made yet is left unmade.
    if (SceneViewModel* scene = Find(type)) {
        Hide(*scene);
    }
}

}  // namespace tessera::core
