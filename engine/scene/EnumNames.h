#pragma once
// Names of an enumeration's values, for template fields and configuration assets written by name.
// Declare them beside the enumeration, in its namespace:
//   TESSERA_ENUM_NAMES(PuzzleSide, {"Up", PuzzleSide::Up}, {"Left", PuzzleSide::Left})
#include <string_view>
#include <utility>
#include <vector>

namespace tessera::engine {

template <class E>
concept HasEnumNames = requires(E value) {
    EnumNamesOf(value);
};

}  // namespace tessera::engine

#define TESSERA_ENUM_NAMES(Enum, ...)                                                                 \
    [[maybe_unused]] inline const std::vector<std::pair<std::string_view, Enum>>& EnumNamesOf(Enum) { \
        static const std::vector<std::pair<std::string_view, Enum>> names{__VA_ARGS__};               \
        return names;                                                                                 \
    }
