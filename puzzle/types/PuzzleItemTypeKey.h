#pragma once
// The persistent name of a piece shape: the preset's id and its rotation in quarter turns. Stored in
// every saved puzzle structure and carried by every piece.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tessera::puzzle {

struct PuzzleItemTypeKey {
    std::optional<std::string> Id;  // absent in a default key; two absent ids are equal
    std::int32_t Rotation = 0;

    bool operator==(const PuzzleItemTypeKey& other) const = default;
    bool Equals(const PuzzleItemTypeKey& other) const { return *this == other; }

    // hash(Id) * 397 ^ Rotation, wrapping at 32 bits; Rotation alone without an id. The text hash
    // is fixed (not seeded per run), so a key hashes the same in every run.
    std::int32_t GetHashCode() const;
    // "Id: nnnn, Rotation: 0"
    std::string ToString() const;

    // The fixed 32-bit hash of a text used by the keys.
    static std::int32_t HashText(const std::string& text);
};

}  // namespace tessera::puzzle

template <>
struct std::hash<tessera::puzzle::PuzzleItemTypeKey> {
    std::size_t operator()(const tessera::puzzle::PuzzleItemTypeKey& value) const noexcept {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(value.GetHashCode()));
    }
};
