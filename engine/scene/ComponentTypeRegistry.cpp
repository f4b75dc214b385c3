/*
 * Keeps the component classes in two maps: full name to entry, and short name to the full names
 * that share it. Add fills both together, Find searches them in that order, and Get turns a failed
 * lookup into an error that says why. Constructing a registry makes it the one Current() returns.
 */
#include "engine/scene/ComponentTypeRegistry.h"

#include <stdexcept>

#include "engine/runtime/Errors.h"

namespace tessera::engine {

namespace {
ComponentTypeRegistry* g_current = nullptr;

std::string ShortNameOf(const std::string& name) {
    const std::size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}
}  // namespace

// The registry that was current is remembered, so the destructor can hand the role back to it.
ComponentTypeRegistry::ComponentTypeRegistry() : _previous(g_current) {
    g_current = this;
}

// Destroying a registry that is not the current one leaves the current one in place.
ComponentTypeRegistry::~ComponentTypeRegistry() {
    if (g_current == this) {
        g_current = _previous;
    }
}

ComponentTypeRegistry& ComponentTypeRegistry::Current() {
    if (g_current == nullptr) {
        throw std::logic_error(
            "ComponentTypeRegistry::Current(): no component type registry exists (make one and register the "
            "components before loading templates)");
    }
    return *g_current;
}

bool ComponentTypeRegistry::HasCurrent() {
    return g_current != nullptr;
}

void ComponentTypeRegistry::Add(Entry entry) {
    if (_byName.contains(entry.Name)) {
        throw DuplicateKeyError("Component type \"" + entry.Name + "\" is registered twice");
    }
    entry.ShortName = ShortNameOf(entry.Name);
    _byShortName[entry.ShortName].push_back(entry.Name);
    // The key is copied from entry.Name before the entry is moved into the value. Map nodes stay
    // put, so pointers returned by Find survive later additions.
    _byName.emplace(entry.Name, std::move(entry));
}

const ComponentTypeRegistry::Entry* ComponentTypeRegistry::Find(std::string_view name) const {
    if (auto it = _byName.find(name); it != _byName.end()) {
        return &it->second;
    }
    // With a::View and b::View registered, "View" lists two full names and finds nothing.
    if (auto it = _byShortName.find(name); it != _byShortName.end() && it->second.size() == 1) {
        return &_byName.find(it->second.front())->second;
    }
    return nullptr;
}

const ComponentTypeRegistry::Entry& ComponentTypeRegistry::Get(std::string_view name) const {
    if (const Entry* entry = Find(name)) {
        return *entry;
    }
    if (auto it = _byShortName.find(name); it != _byShortName.end() && it->second.size() > 1) {
        std::string candidates;
        for (const auto& full : it->second) {
            candidates += (candidates.empty() ? "" : ", ") + full;
        }
        throw KeyNotFoundError("Component type \"" + std::string(name) + "\" is ambiguous (" + candidates +
                               "); write the full name");
    }
    throw KeyNotFoundError("Unknown component type \"" + std::string(name) + "\"");
}

}  // namespace tessera::engine
