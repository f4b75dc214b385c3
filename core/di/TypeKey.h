#pragma once
// A registration key of the container: the exact identity of a type, with its full name for messages.
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "engine/runtime/TypeName.h"

namespace tessera::core {

struct TypeKey {
    std::type_index Index;
    std::string (*FullName)();

    template <class T>
    static TypeKey Of() {
        return TypeKey{std::type_index(typeid(T)), &engine::TypeName<T>};
    }

    bool operator==(const TypeKey& other) const { return Index == other.Index; }
};

// A class's name without its namespace ("SceneObjectManager"), as scene objects and messages use it.
std::string ShortTypeName(std::string_view fullName);

template <class T>
std::string ShortTypeName() {
    return ShortTypeName(engine::TypeName<T>());
}

}  // namespace tessera::core
