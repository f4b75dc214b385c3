/*
 * Turns an enum's values and their stringified list into a constexpr table of value and name
 * pairs. MakeEnumEntries walks both in step, cutting one trimmed name per value. CountNames gives
 * the number of names in the list, and IsStrictlyAscending tells whether the finished table is
 * sorted by value without duplicates.
 */
#pragma once
// Compile-time pieces behind TESSERA_DESCRIBE_ENUM: the names come from the stringified list
// ("Up, Left, Down, Right"), split at commas, so each name is written only once.
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string_view>
#include <type_traits>

namespace tessera::engine {

template <class T>
struct EnumEntry {
    T Value;
    std::string_view Name;
};

namespace detail {

constexpr bool IsNameSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

constexpr std::string_view TrimName(std::string_view text) {
    while (!text.empty() && IsNameSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsNameSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// One more than the commas: "Up, Left" gives 2, and an empty list still gives 1.
constexpr std::size_t CountNames(std::string_view list) {
    std::size_t count = 1;
    for (char c : list) {
        count += c == ',' ? 1 : 0;
    }
    return count;
}

template <class T, std::size_t N>
constexpr std::array<EnumEntry<T>, N> MakeEnumEntries(const std::array<T, N>& values, std::string_view list) {
    std::array<EnumEntry<T>, N> entries{};
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t comma = list.find(',');
        const std::string_view name = TrimName(list.substr(0, comma));
        // Also reached when the names run out before the values. In constant evaluation the throw
        // becomes a compile error.
        if (name.empty()) {
            throw std::logic_error("TESSERA_DESCRIBE_ENUM: an empty name in the value list");
        }
        // The name is a view into the list, whose text must outlive the entries.
        entries[i] = {values[i], name};
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    }
    return entries;
}

template <class T, std::size_t N>
constexpr bool IsStrictlyAscending(const std::array<EnumEntry<T>, N>& entries) {
    for (std::size_t i = 1; i < N; ++i) {
        // Equal neighbours fail too: 1, 2, 2 returns false at the last pair.
        if (!(static_cast<std::underlying_type_t<T>>(entries[i - 1].Value) <
              static_cast<std::underlying_type_t<T>>(entries[i].Value))) {
            return false;
        }
    }
    return true;
}

}  // namespace detail
}  // namespace tessera::engine
