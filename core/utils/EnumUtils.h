#pragma once
// The values and names of an enumeration, in ascending order of the underlying value.
//
// C++ cannot list an enumeration's values, so each enumeration that needs it declares them once,
// beside itself and in its own namespace:
//
//     enum class Orientation2D { Up = 0, Left = 1, Down = 2, Right = 3 };
//     TESSERA_DESCRIBE_ENUM(Orientation2D, Up, Left, Down, Right)
//
// The list must be in ascending order of value with no value twice, which is checked when it is
// compiled; GetValues of an enumeration without a list does not compile.
#include <string>
#include <type_traits>
#include <vector>

#include "core/utils/detail/EnumDescription.h"

namespace tessera::core {

template <class T>
concept DescribedEnum = std::is_enum_v<T> && requires {
    DescribeEnum(T{});
};

class EnumUtils {
public:
    template <DescribedEnum T>
    static std::vector<T> GetValues() {
        constexpr auto entries = Entries<T>();
        std::vector<T> values;
        values.reserve(entries.size());
        for (const auto& entry : entries) {
            values.push_back(entry.Value);
        }
        return values;
    }

    template <DescribedEnum T>
    static std::vector<std::string> GetNamesValues() {
        constexpr auto entries = Entries<T>();
        std::vector<std::string> names;
        names.reserve(entries.size());
        for (const auto& entry : entries) {
            names.emplace_back(entry.Name);
        }
        return names;
    }

private:
    template <class T>
    static constexpr auto Entries() {
        constexpr auto entries = DescribeEnum(T{});
        static_assert(detail::IsStrictlyAscending(entries),
                      "an enumeration's value list must be in ascending order of value, each value once");
        return entries;
    }
};

}  // namespace tessera::core

// Declares the values of Enum, by their names, in ascending order of value. Place it at namespace
// scope in the enumeration's own namespace (for a nested enumeration, name it Outer::Enum).
#define TESSERA_DESCRIBE_ENUM(Enum, ...)                                                                     \
    [[maybe_unused]] constexpr auto DescribeEnum(Enum) {                                                     \
        using enum Enum;                                                                                     \
        return ::tessera::core::detail::MakeEnumEntries<Enum>(                                               \
            std::array<Enum, ::tessera::core::detail::CountNames(#__VA_ARGS__)>{__VA_ARGS__}, #__VA_ARGS__); \
    }
