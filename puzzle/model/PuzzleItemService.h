#pragma once
// The catalogue of piece shapes: every preset of the design data expanded into its rotations once at
// start-up, looked up by exact connector pattern (the generator) or by key (the piece models), and
// the world size of one grid cell measured from the mesh of the piece without connectors.
#include <array>
#include <unordered_map>
#include <vector>

#include "core/balance/PuzzleBalance.h"
#include "core/di/IInitializable.h"
#include "core/di/InjectMembers.h"
#include "engine/runtime/Vector.h"
#include "puzzle/types/PuzzleItemConnectors.h"
#include "puzzle/model/PuzzleItemType.h"

namespace tessera::puzzle {

class PuzzleItemService : public core::IInitializable {
    TESSERA_INJECT_MEMBERS(PuzzleItemService, void, _balance)

public:
    // Builds the catalogue. Fails on two shapes with one pattern (DuplicateKeyError), without a
    // preset "nnnn" (no matching element), or when the "nnnn" mesh cannot be loaded
    // (MissingObjectError); a failed catalogue has no cell size.
    void Initialize() override;

    // Ordered by preset, then by rotation.
    const std::vector<PuzzleItemType>& PuzzleItemTypes() const { return _puzzleItemTypes; }

    // The one shape with exactly this pattern; none is a KeyNotFoundError.
    const PuzzleItemType& GetItemTypeByConnection(const PuzzleItemConnectors& connectors) const;

    // The "nnnn" mesh's bounds as the board sees the piece at rotation 0: x and y in the board
    // plane, z the thickness. Zero until Initialize succeeds.
    engine::Vector3 PuzzleCeilWordSize3() const { return _puzzleCeilWordSize3; }
    // One grid cell in world units.
    engine::Vector2 PuzzleCeilWordSize2() const { return _puzzleCeilWordSize2; }

private:
    static constexpr const char* _NoConnectsItemId = "nnnn";

    void MeasureCell();

    // The patterns of the three connector values numbered 0..80 (Up, Left, Down, Right as base-3
    // digits); -1 for a value outside the enumeration.
    static int DenseIndex(const PuzzleItemConnectors& connectors);

    core::Inject<core::PuzzleBalance> _balance;
    std::vector<PuzzleItemType> _puzzleItemTypes;
    std::unordered_map<PuzzleItemConnectors, const PuzzleItemType*> _puzzleItemTypesByConnection;
    // The same entries as the map, by DenseIndex: the generator asks once per cell, and this
    // spares the hashing.
    std::array<const PuzzleItemType*, 81> _denseByConnection{};
    engine::Vector3 _puzzleCeilWordSize3{0.0f};
    engine::Vector2 _puzzleCeilWordSize2{0.0f};
};

}  // namespace tessera::puzzle
