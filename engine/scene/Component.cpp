/*
 * Switches a component's hooks and its registry listing together. SyncActivation compares the
 * wanted state with _hookActive and acts only on a difference, so repeated calls are harmless.
 * Nothing activates before RunCreated has set _created.
 */
#include "engine/scene/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#include "engine/runtime/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace tessera::engine {

Component::~Component() {
    // A component still listed or awaiting its first frame must leave the registry, which would
    // otherwise keep a dangling reference.
    if (_object != nullptr && (_liveIndex != kNotListed || _firstFramePending)) {
        _object->GetScene().Components().Forget(*this);
    }
}

Transform& Component::GetTransform() const {
    return _object->GetTransform();
}

std::string Component::ClassName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle allocates with malloc, hence free as the deleter.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    SyncActivation();
}

bool Component::ShouldBeActive() const {
    return _created && _enabled && _object->ActiveInHierarchy();
}

void Component::SyncActivation() {
    const bool should = ShouldBeActive();
    if (should == _hookActive) {
        return;
    }
    // Set before the hook runs, so a nested call from inside it doesn't start the same switch
    // again. It also stays set if the hook throws, so a failed hook isn't retried until the state
    // changes.
    _hookActive = should;
    auto& registry = _object->GetScene().Components();
    try {
        if (should) {
            registry.Add(*this);
            Activated();
        } else {
            registry.Remove(*this);
            Deactivated();
        }
    } catch (const std::exception& error) {
        // A failing hook must not leave the rest of the subtree half switched.
        Log::Error(ClassName() + (should ? ".Activated" : ".Deactivated") + " on \"" + _object->Name +
                   "\": " + error.what());
    }
}

void Component::RunCreated() {
    if (_created) {
        return;
    }
    // Set first, so Created runs at most once even if it throws or re-enters.
    _created = true;
    Created();
}

}  // namespace tessera::engine
