/*
 * Builds the save record of a board from its model, pieces and position controller. It first maps
 * the container's children to their indices, then walks the pieces and writes one state for each.
 * The board itself is only read.
 */
#include "puzzle/board/PuzzleBoardRecord.h"

#include <unordered_map>

#include "engine/scene/SceneObject.h"

namespace tessera::puzzle {

using core::PuzzleItemState;
using core::PuzzleItemStateCondition;

std::unique_ptr<core::PuzzleState> PuzzleBoardRecord::Make(const PuzzleModel& puzzle, const PuzzleCollection& pieces,
                                                           const PuzzlePositionController& positions,
                                                           bool playAnimation, bool rotationMode) {
    auto record = std::make_unique<core::PuzzleState>();
    record->Id = core::PuzzleSaveKey{puzzle.Difficult, puzzle.SaveId()};
    record->PuzzleStructItem = puzzle.Struct;
    record->ItemStates.emplace();
    record->ItemStates->reserve(static_cast<std::size_t>(pieces.Count()));
    std::unordered_map<const engine::Transform*, int> boardIndex;
    if (const engine::Transform* container = pieces.Root()) {
        boardIndex.reserve(static_cast<std::size_t>(container->ChildCount()));
        for (int i = 0; i < container->ChildCount(); ++i) {
            boardIndex.emplace(container->GetChild(i), i);
        }
    }
    for (const PuzzleItemViewModel* piece : pieces) {
        PuzzleItemState state;
        state.Key = piece->Model()->PuzzleStructItem();
        const engine::Transform& transform = piece->GetTransform();
        // A piece in the panel keeps the state's default position; only its condition and index
        // tell where it waits.
        if (piece->InBuffer || playAnimation) {
            state.Condition = PuzzleItemStateCondition::Buffer;
        } else if (piece->OnPlace) {
            state.Condition = PuzzleItemStateCondition::Placed;
            // The position comes from the controller's layout for this piece, not from the
            // transform, so the record does not depend on where the object stands at this moment.
            state.Position = positions.GetPuzzleItemPosition(state.Key);
        } else {
            state.Condition = PuzzleItemStateCondition::OnScene;
            state.Position = transform.LocalPosition();
        }
        // A piece under the container has its place there; one in a panel slot is the slot's
        // only child.
        const auto found = boardIndex.find(&transform);
        // If the container's children are pieces A, B and C, C gets 2 from the map; a piece with
        // another parent is not in the map and asks its own transform.
        state.Index = found != boardIndex.end() ? found->second : transform.GetSiblingIndex();
        if (rotationMode) {
            state.Turn = piece->Turn();
        }
        record->ItemStates->push_back(state);
    }
    return record;
}

}  // namespace tessera::puzzle
