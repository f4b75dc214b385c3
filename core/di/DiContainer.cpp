/*
 * Does the container's work that needs no template: storing and finding registrations, releasing
 * kept objects, and the two checks that ResolveAll makes before it fills anything. As both checks
 * come first, an object that fails one keeps its members untouched. Insertion and Find throw on a
 * bad key, while Resolve logs and returns null.
 */
#include "core/di/DiContainer.h"

#include <cxxabi.h>

#include <cstdlib>
#include <set>
#include <stdexcept>

#include "engine/runtime/Errors.h"

namespace tessera::core {

namespace {
std::string Demangled(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // Falls back to the raw type name when demangling fails. The returned buffer comes from
    // malloc, hence std::free, which also accepts null.
    std::string result = status == 0 && name != nullptr ? name : type.name();
    std::free(name);
    return result;
}
}  // namespace

DiContainer::~DiContainer() {
    // Later services may use earlier ones while they go; release newest first.
    while (!_owned.empty()) {
        // A vector's own destructor promises no order, so the loop sets it. Objects bound by raw
        // pointer are not in this list and stay with their owners.
        _owned.pop_back();
    }
}

void DiContainer::InsertRegistration(const TypeKey& key, Registration registration) {
    // On a duplicate key emplace leaves the existing entry as it was, so the first registration
    // survives the throw.
    auto [it, inserted] = _dependency.emplace(key.Index, registration);
    if (!inserted) {
        throw engine::DuplicateKeyError("An item with the same key has already been added. Key: " +
                                        key.FullName());
    }
}

DiContainer::Registration& DiContainer::Find(const TypeKey& key) {
    auto it = _dependency.find(key.Index);
    if (it == _dependency.end()) {
        throw engine::KeyNotFoundError("The given key '" + key.FullName() +
                                       "' was not present in the dictionary.");
    }
    return it->second;
}

void* DiContainer::Resolve(const TypeKey& type) {
    const ObservedCall observed(*this, DiCallKind::Resolve, type);
    auto it = _dependency.find(type.Index);
    if (it == _dependency.end()) {
        engine::Log::Error("Can't resolve type " + type.FullName());
        // A key bound to a null object also gives null, but through the return below and without
        // the log entry.
        return nullptr;
    }
    return it->second.Object;
}

void DiContainer::CheckDynamicType(const std::type_info& staticType, const std::type_info& dynamicType) {
    if (staticType != dynamicType) {
        throw std::logic_error("DiContainer::ResolveAll(): an object of class " + Demangled(dynamicType) +
                               " was passed as " + Demangled(staticType) +
                               "; pass it as its own class so that its members are filled too");
    }
}

void DiContainer::CheckAllDeclared(const void* object, std::size_t size, const std::string& typeName,
                                   const std::vector<detail::PendingFill>& members) {
    // Matching is by address: a marker found inside the object's bytes must be one that the
    // collected lists named.
    std::set<const detail::MarkedMember*> declared;
    for (const auto& member : members) {
        declared.insert(member.Address);
    }
    for (const detail::MarkedMember* marker : detail::MarkedMember::Within(object, size)) {
        if (declared.count(marker) == 0) {
            // Distance from the start of the object: a marker 16 bytes in is reported as offset
            // 16, which helps to find the unlisted member.
            const auto offset =
                reinterpret_cast<const unsigned char*>(marker) - static_cast<const unsigned char*>(object);
            throw std::logic_error("DiContainer::ResolveAll(): " + typeName +
                                   " holds a marked member at byte offset " + std::to_string(offset) +
                                   " that no TESSERA_INJECT_MEMBERS list along its class chain names");
        }
    }
}

}  // namespace tessera::core
