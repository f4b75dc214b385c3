#pragma once
// Makes components by class name for templates. A class is registered once, usually by
//   TESSERA_REGISTER_COMPONENT(PieceView)
// at namespace scope in its .cpp (where the class name is visible). Templates may name a class by
// its full name ("tessera::puzzle::PieceView") or, when no other registered class shares it, by
// its short name ("PieceView"). The class's fields come from its FieldList.
// A registration in a library's object file that nothing else references can be dropped by the
// linker; such classes are also registered explicitly (Register<T>()) from their module's set-up.
// Register<T> reads T's field list, so the file that registers T includes FieldList.h.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/runtime/TypeName.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"

namespace tessera::engine {

class ComponentFactory {
public:
    struct Entry {
        std::string Name;       // full
        std::string ShortName;  // after the last "::"
        std::unique_ptr<Component> (*Create)();
        void (*ReadFields)(Component&, const nlohmann::json&, const BindContext&);
        std::optional<std::string> (*FirstUnknownField)(const nlohmann::json&);
    };

    template <class T>
    static bool Register() {
        static_assert(std::is_base_of_v<Component, T>,
                      "ComponentFactory::Register<T>: T must be a Component");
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
        return Add(std::move(entry));
    }

    // The class a template names; null when none is registered under it (or the short name is
    // shared by several classes).
    static const Entry* Find(std::string_view name);
    // Same, but unknown and ambiguous names are KeyNotFoundErrors naming them.
    static const Entry& Get(std::string_view name);

private:
    static bool Add(Entry entry);
};

}  // namespace tessera::engine

#define TESSERA_DETAIL_CONCAT2(a, b) a##b
#define TESSERA_DETAIL_CONCAT(a, b) TESSERA_DETAIL_CONCAT2(a, b)
#define TESSERA_REGISTER_COMPONENT(Type)                                         \
    namespace {                                                                  \
    [[maybe_unused]] const bool TESSERA_DETAIL_CONCAT(g_registered_, __LINE__) = \
        ::tessera::engine::ComponentFactory::Register<Type>();                   \
    }
