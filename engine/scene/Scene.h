#pragma once
// The world the game runs in: owns every root object (and through them the whole tree) and the
// list of live components. Attached to a main loop, it runs the components' fixed-step, per-frame
// and after-frame hooks in those phases and passes the application notices on to them. The newest
// scene is the current one; template copies made without a parent land at its root.
#include <memory>
#include <string>
#include <string_view>

#include "engine/runtime/Event.h"
#include "engine/scene/LiveComponents.h"

namespace tessera::engine {

class MainLoop;
class ResourceCache;
class SceneObject;
class Transform;

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static Scene& Current();
    static bool HasCurrent();

    // A new active object with a default transform, the last child of `parent` (null: a root).
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);

    int RootCount() const;
    SceneObject& GetRoot(int index) const;
    // An object by path from the roots ("Canvas/MainMenu"); null when there is none.
    SceneObject* Find(std::string_view path) const;

    LiveComponents& Components() { return _components; }

    // Hooks the component passes into the loop's phases and its notices. On low memory the
    // components hear it first (so they can let go of what they hold), then `resources`, when
    // given, unloads whatever nothing uses any more. The loop must outlive the scene (or the
    // scene be detached first): make the loop, then the resource cache, then the scene.
    void Attach(MainLoop& loop, ResourceCache* resources = nullptr);
    void Detach();

    // The notices as the attached loop delivers them (tests may call these directly).
    void NotifyPause(bool paused);
    void NotifyQuit();
    void NotifyLowMemory();

private:
    friend class Transform;
    friend class SceneObject;
    friend class SceneTemplate;

    Transform& RootTransform();

    LiveComponents _components;
    std::unique_ptr<SceneObject> _root;
    MainLoop* _loop = nullptr;
    ResourceCache* _resources = nullptr;
    Subscription _fixed = 0, _update = 0, _late = 0, _pause = 0, _quit = 0, _lowMemory = 0;
    Scene* _previous = nullptr;
};

}  // namespace tessera::engine
