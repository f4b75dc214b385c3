/*
 * Builds the object tree under a hidden root object and connects the live components to a main
 * loop. New objects are handed to a parent transform, which takes over their ownership. Attach
 * keeps the subscriptions it makes so that Detach can remove exactly those; the callbacks capture
 * the scene and must be gone before it is destroyed. Each scene remembers the one that was current
 * before it, which expects scenes to be destroyed newest first.
 */
#include "engine/scene/Scene.h"

#include <stdexcept>

#include "engine/runtime/MainLoop.h"
#include "engine/scene/ResourceCache.h"
#include "engine/scene/SceneObject.h"

namespace tessera::engine {

namespace {
Scene* g_current = nullptr;
}

Scene::Scene() : _previous(g_current) {
    _root.reset(new SceneObject(*this, "<scene>"));
    _root->_isSceneRoot = true;
    // Set by hand because the root has no parent to take activity from; without it no object in
    // the scene could become active.
    _root->_activeInHierarchy = true;
    g_current = this;
}

Scene::~Scene() {
    Detach();
    // Objects go first: their components leave the live list as they are destroyed.
    _root.reset();
    if (g_current == this) {
        g_current = _previous;
    }
}

Scene& Scene::Current() {
    if (g_current == nullptr) {
        throw std::logic_error("Scene::Current(): no scene exists");
    }
    return *g_current;
}

bool Scene::HasCurrent() {
    return g_current != nullptr;
}

Transform& Scene::RootTransform() {
    return _root->GetTransform();
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
    // Each object keeps a pointer to its scene, so a foreign parent would mix two scenes in one
    // tree.
    if (parent != nullptr && &parent->Object().GetScene() != this) {
        throw std::invalid_argument("Scene::CreateObject(): the parent belongs to another scene");
    }
    std::unique_ptr<SceneObject> object(new SceneObject(*this, std::move(name)));
    // The reference is taken first because ownership passes to the parent below.
    SceneObject& created = *object;
    Transform& into = parent != nullptr ? *parent : RootTransform();
    into.Adopt(std::move(object), into.ChildCount());
    // Needs the parent link made by Adopt: under an inactive parent the new object starts inactive
    // in the hierarchy. The parent is notified last, when the flags are already right.
    created.UpdateHierarchyFlags(created.ParentActiveInHierarchy());
    into.NotifyChildrenChanged();
    return created;
}

int Scene::RootCount() const {
    return _root->GetTransform().ChildCount();
}

SceneObject& Scene::GetRoot(int index) const {
    return _root->GetTransform().GetChild(index)->Object();
}

SceneObject* Scene::Find(std::string_view path) const {
    Transform* found = _root->GetTransform().Find(path);
    return found != nullptr ? &found->Object() : nullptr;
}

void Scene::Attach(MainLoop& loop, ResourceCache* resources) {
    // Drops earlier subscriptions, so attaching twice does not run every pass twice.
    Detach();
    _loop = &loop;
    _resources = resources;
    _fixed = loop.On(FramePhase::FixedStep, [this] { _components.RunFixedUpdate(); });
    _update = loop.On(FramePhase::Update, [this] { _components.RunUpdate(); });
    _late = loop.On(FramePhase::LateUpdate, [this] { _components.RunLateUpdate(); });
    _pause = loop.Notices().EventPause.Add([this](bool paused) { NotifyPause(paused); });
    _quit = loop.Notices().EventQuit.Add([this] { NotifyQuit(); });
    _lowMemory = loop.Notices().EventLowMemory.Add([this] { NotifyLowMemory(); });
}

void Scene::Detach() {
    // The loop pointer doubles as the attached flag, which makes a repeated call harmless, such as
    // the destructor's after a manual detach.
    if (_loop == nullptr) {
        return;
    }
    _loop->Off(FramePhase::FixedStep, _fixed);
    _loop->Off(FramePhase::Update, _update);
    _loop->Off(FramePhase::LateUpdate, _late);
    _loop->Notices().EventPause.Remove(_pause);
    _loop->Notices().EventQuit.Remove(_quit);
    _loop->Notices().EventLowMemory.Remove(_lowMemory);
    _loop = nullptr;
    _resources = nullptr;
}

void Scene::NotifyPause(bool paused) {
    _components.NotifyPause(paused);
}

void Scene::NotifyQuit() {
    _components.NotifyQuit();
}

void Scene::NotifyLowMemory() {
    _components.NotifyLowMemory();
    if (_resources != nullptr) {
        _resources->UnloadUnused();
    }
}

}  // namespace tessera::engine
