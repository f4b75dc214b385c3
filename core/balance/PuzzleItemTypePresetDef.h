/*
 * Holds a shape as design data: the JsonRecord specialisation ties JSON names to the members, and
 * GetConnections gathers the four sides into one value.
 */
#pragma once
// One authored piece shape: its mesh and the connector on each side.
#include <cstdint>
#include <string>
#include <tuple>

#include "core/save/JsonRecord.h"
#include "core/save/PuzzleModelJson.h"
#include "puzzle/types/PuzzleConnector.h"
#include "puzzle/types/PuzzleItemConnectors.h"

namespace tessera::core {

struct PuzzleItemTypePresetDef {
    std::string Id;
    std::string Mesh;
    // All four sides start as In, so a preset built in code without setting them has no other
    // connector.
    puzzle::PuzzleConnector Up = puzzle::PuzzleConnector::In;
    puzzle::PuzzleConnector Left = puzzle::PuzzleConnector::In;
    puzzle::PuzzleConnector Down = puzzle::PuzzleConnector::In;
    puzzle::PuzzleConnector Right = puzzle::PuzzleConnector::In;
    std::int32_t Rotation = 0;

    // The order is Up, Left, Down, Right; swapping two would turn the shape's sides without a
    // compile error. Rotation is not applied here.
    puzzle::PuzzleItemConnectors GetConnections() const { return {Up, Left, Down, Right}; }
};

template <>
struct JsonRecord<PuzzleItemTypePresetDef> {
    static constexpr auto Fields() {
        using T = PuzzleItemTypePresetDef;
        return std::make_tuple(JsonField("Id", &T::Id), JsonField("Mesh", &T::Mesh), JsonField("Up", &T::Up),
                               JsonField("Left", &T::Left), JsonField("Down", &T::Down),
                               JsonField("Right", &T::Right), JsonField("Rotation", &T::Rotation));
    }
};

}  // namespace tessera::core
