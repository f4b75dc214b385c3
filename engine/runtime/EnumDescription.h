#pragma once
// The values and names of an enumeration, written once beside it. Everything that names an
// enumeration's values (templates, saved records, design data, EnumUtils, messages) reads them here,
// so a name cannot be spelt one way in a template and another way in a save.
//
// C++ cannot list an enumeration's values, so each enumeration that needs it declares them once,
// at namespace scope in its own namespace:
//
//     enum class Orientation2D { Up = 0, Left = 1, Down = 2, Right = 3 };
//     TESSERA_DESCRIBE_ENUM(Orientation2D, Up, Left, Down, Right)
//
// (for an enumeration nested in a class, name it Outer::Enum). The list must be in ascending order
// of value with no value twice, which is checked when it is compiled; using the description of an
// enumeration without a list does not compile.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/runtime/Errors.h"
#include "engine/runtime/TypeName.h"
#include "engine/runtime/detail/EnumEntries.h"

namespace tessera::engine {

template <class T>
concept DescribedEnum = std::is_enum_v<T> && requires {
    DescribeEnum(T{});
};

template <DescribedEnum E>
class EnumDescription {
public:
    using Underlying = std::underlying_type_t<E>;

    // Every value with its name, in ascending order of value.
    static constexpr auto Entries() {
        constexpr auto entries = DescribeEnum(E{});
        static_assert(detail::IsStrictlyAscending(entries),
                      "an enumeration's value list must be in ascending order of value, each value once");
        return entries;
    }

    // The name of a listed value; nothing for a value outside the list (a cast or damaged data).
    static constexpr std::optional<std::string_view> NameOf(E value) {
        for (const auto& entry : Entries()) {
            if (entry.Value == value) {
                return entry.Name;
            }
        }
        return std::nullopt;
    }

    static constexpr std::optional<E> FromName(std::string_view name) {
        for (const auto& entry : Entries()) {
            if (entry.Name == name) {
                return entry.Value;
            }
        }
        return std::nullopt;
    }

    // The listed value whose underlying number this is.
    static constexpr std::optional<E> FromNumber(std::int64_t number) {
        for (const auto& entry : Entries()) {
            if (NumberOf(entry.Value) == number) {
                return entry.Value;
            }
        }
        return std::nullopt;
    }

    // The name, or the number for a value outside the list, for messages and text forms.
    static std::string NameOrNumber(E value) {
        if (auto name = NameOf(value)) {
            return std::string(*name);
        }
        return std::to_string(NumberOf(value));
    }

    // "Up, Left, Down, Right"
    static std::string NameList() {
        std::string list;
        for (const auto& entry : Entries()) {
            list += (list.empty() ? "" : ", ") + std::string(entry.Name);
        }
        return list;
    }

    // The value of a name; an unknown name is an InvalidConversionError saying which names there are.
    static E Parse(std::string_view name) {
        if (auto value = FromName(name)) {
            return *value;
        }
        throw InvalidConversionError(UnknownNameMessage(name));
    }

    // The value of a number; a number no listed value has is an InvalidConversionError.
    static E ParseNumber(std::int64_t number) {
        if (auto value = FromNumber(number)) {
            return *value;
        }
        throw InvalidConversionError(UnknownNumberMessage(number));
    }

    // "\"Sideways\" is not a tessera::puzzle::Orientation2D (one of Up, Left, Down, Right)"
    static std::string UnknownNameMessage(std::string_view name) {
        return "\"" + std::string(name) + "\" is not a " + TypeName<E>() + " (one of " + NameList() + ")";
    }

    // "7 is not a value of tessera::puzzle::Difficult (one of Easy = 0, Medium = 1, Hard = 2)"
    static std::string UnknownNumberMessage(std::int64_t number) {
        std::string list;
        for (const auto& entry : Entries()) {
            list += (list.empty() ? "" : ", ") + std::string(entry.Name) + " = " +
                    std::to_string(NumberOf(entry.Value));
        }
        return std::to_string(number) + " is not a value of " + TypeName<E>() + " (one of " + list + ")";
    }

private:
    static_assert(
        sizeof(Underlying) < 8 || std::is_signed_v<Underlying>,
        "values are numbered as signed 64-bit numbers, which an unsigned 64-bit enumeration outgrows");

    static constexpr std::int64_t NumberOf(E value) {
        return static_cast<std::int64_t>(static_cast<Underlying>(value));
    }
};

}  // namespace tessera::engine

// Declares the values of Enum, by their names, in ascending order of value. Place it at namespace
// scope in the enumeration's own namespace (for a nested enumeration, name it Outer::Enum).
#define TESSERA_DESCRIBE_ENUM(Enum, ...)                                                        \
    [[maybe_unused]] constexpr auto DescribeEnum(Enum) {                                        \
        using enum Enum;                                                                        \
        return ::tessera::engine::detail::MakeEnumEntries<Enum>(                                \
            std::array<Enum, ::tessera::engine::detail::CountNames(#__VA_ARGS__)>{__VA_ARGS__}, \
            #__VA_ARGS__);                                                                      \
    }
