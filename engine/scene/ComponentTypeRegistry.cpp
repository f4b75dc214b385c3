#include "engine/scene/ComponentTypeRegistry.h"

#include <map>
#include <vector>

namespace tessera::engine {

namespace {
struct Registry {
    std::map<std::string, ComponentTypeRegistry::Entry, std::less<>> byName;
    std::map<std::string, std::vector<std::string>, std::less<>> byShortName;
};

Registry& Classes() {
    static Registry registry;
    return registry;
}

std::string ShortNameOf(const std::string& name) {
    const std::size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}
}  // namespace

bool ComponentTypeRegistry::Add(Entry entry) {
    auto& registry = Classes();
    entry.ShortName = ShortNameOf(entry.Name);
    if (registry.byName.contains(entry.Name)) {
        return true;  // registered again (macro and explicit set-up): one entry is enough
    }
    registry.byShortName[entry.ShortName].push_back(entry.Name);
    registry.byName.emplace(entry.Name, std::move(entry));
    return true;
}

const ComponentTypeRegistry::Entry* ComponentTypeRegistry::Find(std::string_view name) {
    auto& registry = Classes();
    if (auto it = registry.byName.find(name); it != registry.byName.end()) {
        return &it->second;
    }
    if (auto it = registry.byShortName.find(name);
        it != registry.byShortName.end() && it->second.size() == 1) {
        return &registry.byName.find(it->second.front())->second;
    }
    return nullptr;
}

const ComponentTypeRegistry::Entry& ComponentTypeRegistry::Get(std::string_view name) {
    if (const Entry* entry = Find(name)) {
        return *entry;
    }
    auto& registry = Classes();
    if (auto it = registry.byShortName.find(name);
        it != registry.byShortName.end() && it->second.size() > 1) {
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
