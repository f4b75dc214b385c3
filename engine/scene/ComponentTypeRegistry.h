#pragma once
// The component classes that templates may name, made by class name. Registration is explicit:
// each library has one RegisterComponents(ComponentTypeRegistry&) that lists its classes, and the
// game host (or a test fixture) calls those it links before any template is loaded. A static
// registration object in a static library would be dropped by the linker whenever nothing else
// references its object file, leaving the class unknown to the game but not to the tests.
//
// Templates may name a class by its full name ("tessera::puzzle::PieceView") or, when no other
// registered class shares it, by its short name ("PieceView"). The class's fields come from its
// FieldList (Register<T> reads it, so the file that registers T includes FieldList.h). Templates
// resolve their types through the current registry (the newest one), and a parsed template points
// into it: make the registry before the resource cache that holds them.
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/TypeName.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"

namespace tessera::engine {

class ComponentTypeRegistry {
public:
    struct Entry {
        std::string Name;       // full
        std::string ShortName;  // after the last "::"
        std::unique_ptr<Component> (*Create)();
        void (*ReadFields)(Component&, const nlohmann::json&, const BindContext&);
        std::optional<std::string> (*FirstUnknownField)(const nlohmann::json&);
    };

    ComponentTypeRegistry();
    ~ComponentTypeRegistry();
    ComponentTypeRegistry(const ComponentTypeRegistry&) = delete;
    ComponentTypeRegistry& operator=(const ComponentTypeRegistry&) = delete;

    static ComponentTypeRegistry& Current();
    static bool HasCurrent();

    // A class registered twice is a DuplicateKeyError: two libraries listing the same class is a
    // mistake in their lists.
    template <class T>
    void Register() {
        static_assert(std::is_base_of_v<Component, T>,
                      "ComponentTypeRegistry::Register<T>: T must be a Component");
        static_assert(std::is_default_constructible_v<T>, "A template component needs a default constructor");
        Entry entry;
        entry.Name = TypeName<T>();
        entry.Create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        entry.ReadFields = [](Component& component, const nlohmann::json& fields,
                              const BindContext& context) {
            FieldList<T>::Of().ReadObject(static_cast<T&>(component), fields, context);
        };
        entry.FirstUnknownField = [](const nlohmann::json& fields) {
            return FieldList<T>::Of().FirstUnknown(fields);
        };
        Add(std::move(entry));
    }

    // The class a template names; null when none is registered under it (or the short name is
    // shared by several classes).
    const Entry* Find(std::string_view name) const;
    // Same, but unknown and ambiguous names are KeyNotFoundErrors naming them.
    const Entry& Get(std::string_view name) const;

private:
    void Add(Entry entry);

    std::map<std::string, Entry, std::less<>> _byName;
    std::map<std::string, std::vector<std::string>, std::less<>> _byShortName;
    ComponentTypeRegistry* _previous = nullptr;
};

}  // namespace tessera::engine
