#pragma once
// The persistent name of a piece shape: the preset's id and its rotation in quarter turns. Stored in
// every saved puzzle structure and carried by every piece.
#include <cstdint>
#include <optional>
#include <string>

namespace tessera::puzzle {

struct PuzzleItemTypeKey {
    std::optional<std::string> Id;  // absent in a default key; two absent ids are equal
    std::int32_t Rotation = 0;

    bool operator==(const PuzzleItemTypeKey& other) const = default;
};

}  // namespace tessera::puzzle
