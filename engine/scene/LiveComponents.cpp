/*
 * Runs component hooks over a list of raw pointers in which each component stores its own index,
 * so removal needs no search. Newly added components also enter a first-frame queue, which the
 * fixed and per-frame passes drain before they walk the list. Closing holes rewrites the stored
 * indices and therefore waits until no walk is running. The list does not own its components, so
 * each must be passed to Forget before it is destroyed.
 */
#include "engine/scene/LiveComponents.h"

#include <algorithm>
#include <exception>

#include "engine/runtime/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace tessera::engine {

namespace {
// The message is built only after a throw, so a hook that succeeds costs no string work.
template <class Hook>
void CallLogged(Component& component, const char* hookName, Hook hook) {
    try {
        hook();
    } catch (const std::exception& error) {
        Log::Error(component.ClassName() + "." + hookName + " on \"" + component.Object().Name +
                   "\": " + error.what());
    }
}
}  // namespace

// Helper with access to the hooks, which are protected in Component.
class ComponentHooks {
public:
    static void FirstFrame(Component& c) { c.FirstFrame(); }
    static void Update(Component& c) { c.Update(); }
    static void LateUpdate(Component& c) { c.LateUpdate(); }
    static void FixedUpdate(Component& c) { c.FixedUpdate(); }
    static void Pause(Component& c, bool paused) { c.ApplicationPause(paused); }
    static void Quit(Component& c) { c.ApplicationQuit(); }
    static void LowMemory(Component& c) { c.LowMemory(); }
};

LiveComponents::~LiveComponents() {
    // Components that outlive the list are marked as not listed, so none keeps an index into
    // storage that is gone.
    for (Component* component : _active) {
        if (component != nullptr) {
            component->_liveIndex = Component::kNotListed;
        }
    }
}

void LiveComponents::Add(Component& component) {
    if (component._liveIndex == Component::kNotListed) {
        component._liveIndex = _active.size();
        _active.push_back(&component);
        ++_activeCount;
    }
    // A component removed and added back before its first frame still has its queue entry; the
    // pending flag keeps it from being queued twice.
    if (!component._firstFrameDone && !component._firstFramePending) {
        component._firstFramePending = true;
        _firstFrames.push_back(&component);
    }
}

void LiveComponents::Remove(Component& component) {
    if (component._liveIndex == Component::kNotListed) {
        return;
    }
    // Nulling the slot keeps every other component's stored index valid, which erasing it would
    // not.
    _active[component._liveIndex] = nullptr;
    component._liveIndex = Component::kNotListed;
    --_activeCount;
    _hasHoles = true;
    // Walks skip the holes and close them after them; closing them at once on every removal
    // would make taking a board of 10,000 pieces away cost the square of that.
    if (_walkDepth == 0 && _active.size() > 2 * _activeCount + 64) {
        // With 100 components left, the list is compacted once it has more than 264 slots; the
        // extra 64 keep short lists from being compacted again and again. During a walk this must
        // wait, because shifting entries down would make the walk miss some.
        Compact();
    }
}

void LiveComponents::Forget(Component& component) {
    Remove(component);
    if (component._firstFramePending) {
        // Entries are nulled rather than erased, since a first-frame hook may destroy components
        // while RunFirstFrames is stepping through the batch by index.
        std::replace(_firstFrames.begin(), _firstFrames.end(), &component, static_cast<Component*>(nullptr));
        std::replace(_firstFrameBatch.begin(), _firstFrameBatch.end(), &component,
                     static_cast<Component*>(nullptr));
        component._firstFramePending = false;
    }
}

// Slides the live pointers to the front in their existing order: [A, null, C] becomes [A, C], and
// C's index goes from 2 to 1. The write position never passes the read position, so no unread
// entry is overwritten.
void LiveComponents::Compact() {
    if (!_hasHoles) {
        return;
    }
    std::size_t kept = 0;
    for (Component* component : _active) {
        if (component != nullptr) {
            component->_liveIndex = kept;
            _active[kept++] = component;
        }
    }
    _active.resize(kept);
    _hasHoles = false;
}

template <class Call>
void LiveComponents::Walk(bool afterFirstFrame, Call call) {
    ++_walkDepth;
    // Bounded by the size at the start: components that join now wait for the next pass.
    const std::size_t count = _active.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The slot is read by index at each step because a hook may grow the vector, which would
        // invalidate iterators, or null a slot further on.
        Component* component = _active[i];
        if (component != nullptr && (component->_firstFrameDone || !afterFirstFrame)) {
            call(*component);
        }
    }
    --_walkDepth;
    // A hook may start another walk; only the outermost one may move entries.
    if (_walkDepth == 0) {
        Compact();
    }
}

void LiveComponents::RunFirstFrames() {
    // First-frame hooks may activate more components; those get theirs in the same round.
    while (!_firstFrames.empty()) {
        // The swap leaves _firstFrames empty to collect what the hooks queue, while the batch
        // stays fixed in length.
        _firstFrameBatch.swap(_firstFrames);
        for (std::size_t i = 0; i < _firstFrameBatch.size(); ++i) {
            Component* component = _firstFrameBatch[i];
            if (component == nullptr) {
                continue;
            }
            // Cleared before the activity check, as Add refuses to queue a component that is still
            // marked pending.
            component->_firstFramePending = false;
            if (!component->_hookActive || component->_firstFrameDone) {
                // Deactivated before its first frame: it is queued again when it comes back.
                continue;
            }
            // Set before the call, so a hook that throws is not run again on the next frame.
            component->_firstFrameDone = true;
            CallLogged(*component, "FirstFrame", [component] { ComponentHooks::FirstFrame(*component); });
        }
        _firstFrameBatch.clear();
    }
}

void LiveComponents::RunFixedUpdate() {
    RunFirstFrames();
    Walk(true, [](Component& c) { CallLogged(c, "FixedUpdate", [&c] { ComponentHooks::FixedUpdate(c); }); });
}

void LiveComponents::RunUpdate() {
    RunFirstFrames();
    Walk(true, [](Component& c) { CallLogged(c, "Update", [&c] { ComponentHooks::Update(c); }); });
}

// Does not drain the first-frame queue: a component activated during Update is skipped here until
// its first-frame hook has run.
void LiveComponents::RunLateUpdate() {
    Walk(true, [](Component& c) { CallLogged(c, "LateUpdate", [&c] { ComponentHooks::LateUpdate(c); }); });
}

// Passes false to Walk, so components still waiting for their first frame hear the notice too.
void LiveComponents::NotifyPause(bool paused) {
    Walk(false, [paused](Component& c) {
        CallLogged(c, "ApplicationPause", [&c, paused] { ComponentHooks::Pause(c, paused); });
    });
}

void LiveComponents::NotifyQuit() {
    Walk(false, [](Component& c) { CallLogged(c, "ApplicationQuit", [&c] { ComponentHooks::Quit(c); }); });
}

void LiveComponents::NotifyLowMemory() {
    Walk(false, [](Component& c) { CallLogged(c, "LowMemory", [&c] { ComponentHooks::LowMemory(c); }); });
}

}  // namespace tessera::engine
