#pragma once
// The game's scenes (the main menu world, the puzzle board): each made once, on first use, from
// its template at the root of the engine scene, inactive until shown; one is current at a time.
// Main thread only.
#include <typeindex>
#include <unordered_map>

#include "core/di/Inject.h"
#include "core/di/InjectMembers.h"
#include "core/scenes/SceneViewModel.h"
#include "core/views/SceneObjectManager.h"
#include "core/views/ViewType.h"

namespace tessera::core {

class SceneManager {
    TESSERA_INJECT_MEMBERS(SceneManager, void, _sceneObjectManager)

public:
    static constexpr const char* SceneResourcePath = "Blueprints/Scenes/";

    SceneManager() = default;
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // Gets or makes the scene of the class and shows it.
    template <class T>
    T& ShowScene() {
        return Cast<T>(ShowScene(ViewType::Of<T>()));
    }
    SceneViewModel& ShowScene(const ViewType& type);
    // Hides the current scene (the same one included, which is hidden and shown again), then shows
    // this one and makes it current.
    void ShowScene(SceneViewModel& scene);

    // The scene of the class, made (inactive) when it does not exist yet; not shown.
    template <class T>
    T& Get() {
        return Cast<T>(Get(ViewType::Of<T>()));
    }
    SceneViewModel& Get(const ViewType& type);
    // The scene of the class if it was made, else null; never makes one.
    template <class T>
    T* TryGet() {
        SceneViewModel* scene = Find(ViewType::Of<T>());
        return scene == nullptr ? nullptr : &Cast<T>(*scene);
    }

    // Deactivates the scene's object, then lets it hide its screens.
    void Hide(SceneViewModel& scene);
    void Hide(const ViewType& type);

    SceneViewModel* CurrentSceneBehaviour() const { return _currentSceneBehaviour; }

    static std::string TemplatePathOf(const ViewType& type);

private:
    template <class T>
    static T& Cast(SceneViewModel& scene) {
        if constexpr (std::is_same_v<T, SceneViewModel>) {
            return scene;
        } else {
            auto* typed = dynamic_cast<T*>(&scene);
            if (typed == nullptr) {
                ThrowWrongClass(scene, ViewType::Of<T>());
            }
            return *typed;
        }
    }
    [[noreturn]] static void ThrowWrongClass(const SceneViewModel& scene, const ViewType& requested);

    SceneViewModel* Find(const ViewType& type) const;
    SceneViewModel* GetScene(const ViewType& type, bool create, bool active);

    Inject<SceneObjectManager> _sceneObjectManager;
    std::unordered_map<std::type_index, SceneViewModel*> _scenes;
    SceneViewModel* _currentSceneBehaviour = nullptr;
};

}  // namespace tessera::core
