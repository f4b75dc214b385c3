/*
 * Expands the presets into a list of shapes, indexes that list by connector pattern and measures
 * one grid cell. Initialize does all of it in that order, because the index points into the
 * finished list and the measurement searches it. Lookups by pattern then read only the index.
 */
#include "puzzle/model/PuzzleItemService.h"

#include <algorithm>
#include <string>

#include "engine/runtime/Errors.h"
#include "puzzle/model/PieceViewRotation.h"

namespace tessera::puzzle {

void PuzzleItemService::Initialize() {
    if (_balance == nullptr) {
        throw engine::MissingObjectError("PuzzleItemService::Initialize(): no PuzzleBalance was injected");
    }
    // A repeated call starts afresh, which ends the life of every shape handed out before. Zeroing
    // the sizes first means a failure further down leaves no stale cell size.
    _puzzleItemTypes.clear();
    _puzzleItemTypesByConnection.clear();
    _denseByConnection.fill(nullptr);
    _puzzleCeilWordSize3 = engine::Vector3(0.0f);
    _puzzleCeilWordSize2 = engine::Vector2(0.0f);

    if (_balance->PuzzleItems) {
        std::size_t count = 0;
        for (const auto& preset : *_balance->PuzzleItems) {
            // Rotation is the highest turn, not a count: 3 gives four shapes (0 to 3), 0 gives
            // one, and a negative value gives none, as in the filling loop below.
            count += static_cast<std::size_t>(std::max(preset.Rotation + 1, 0));
        }
        // Reserved up front: the pattern map points into this list.
        _puzzleItemTypes.reserve(count);
        for (const auto& preset : *_balance->PuzzleItems) {
            for (std::int32_t rotation = 0; rotation <= preset.Rotation; ++rotation) {
                _puzzleItemTypes.emplace_back(preset, rotation);
            }
        }
    }

    _puzzleItemTypesByConnection.reserve(_puzzleItemTypes.size());
    for (const PuzzleItemType& type : _puzzleItemTypes) {
        // Turning a preset with four equal sides repeats its pattern, so such a preset must have
        // Rotation 0 or it collides with itself here.
        if (!_puzzleItemTypesByConnection.emplace(type.Connectors(), &type).second) {
            throw engine::DuplicateKeyError(
                "An item with the same key has already been added. Key: " + type.Connectors().ToString() +
                " (" + type.Key().ToString() + ")");
        }
    }
    MeasureCell();
}

void PuzzleItemService::MeasureCell() {
    // The list runs by rotation within each preset, so the first match is the unturned shape.
    const auto it =
        std::find_if(_puzzleItemTypes.begin(), _puzzleItemTypes.end(),
                     [](const PuzzleItemType& type) { return type.Def().Id == _NoConnectsItemId; });
    if (it == _puzzleItemTypes.end()) {
        throw engine::Error(std::string("Sequence contains no matching element: no piece preset \"") +
                            _NoConnectsItemId + "\"");
    }
    // Read once: the mesh loads on first use, and a second call is not known to give the same.
    const auto* mesh = it->Mesh();
    if (mesh == nullptr) {
        throw engine::MissingObjectError(std::string("The mesh of the piece preset \"") + _NoConnectsItemId +
                                         "\" could not be loaded: " + PuzzleItemType::PuzzleMeshPath +
                                         it->Def().Mesh);
    }
    // The mesh is authored face-up in its own x-z plane; measure it the way the board shows it.
    const engine::Bounds board = mesh->GetBounds().Transformed(PieceViewRotation::Matrix(0));
    // A mesh measuring 2 x 0.2 x 2 in its own axes comes out as 2 x 2 x 0.2: its z extent becomes
    // the board's height and its y extent the thickness.
    _puzzleCeilWordSize3 = board.Size();
    _puzzleCeilWordSize2 = engine::Vector2(_puzzleCeilWordSize3.x, _puzzleCeilWordSize3.y);
}

const PuzzleItemType& PuzzleItemService::GetItemTypeByConnection(
    const PuzzleItemConnectors& connectors) const {
    const auto it = _puzzleItemTypesByConnection.find(connectors);
    if (it == _puzzleItemTypesByConnection.end()) {
        throw engine::KeyNotFoundError("The given key '" + connectors.ToString() +
                                       "' was not present in the dictionary.");
    }
    return *it->second;
}

}  // namespace tessera::puzzle
