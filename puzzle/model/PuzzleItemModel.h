#pragma once
// One piece of a puzzle: its cell and shape key, the puzzle's grid size, the resolved shape and the
// level picture. The board makes one per struct item and binds a piece view to it.
#include "core/di/InjectMembers.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Vector.h"
#include "puzzle/model/PuzzleItemService.h"
#include "puzzle/model/PuzzleItemType.h"
#include "puzzle/types/PuzzleStructItem.h"

namespace tessera::puzzle {

class PuzzleItemModel {
    TESSERA_INJECT_MEMBERS(PuzzleItemModel, void, _itemService)

public:
    // size: the puzzle's columns and rows (not the piece's). sprite: the level picture, owned by
    // the picture cache. A key that names no shape leaves PuzzleItemType() null.
    PuzzleItemModel(const puzzle::PuzzleStructItem& puzzleStructItem, engine::Vector2 size,
                    engine::Sprite* sprite);

    const puzzle::PuzzleStructItem& PuzzleStructItem() const { return _puzzleStructItem; }
    engine::Vector2 Size() const { return _size; }
    const puzzle::PuzzleItemType* PuzzleItemType() const { return _puzzleItemType; }
    engine::Sprite* Sprite() const { return _sprite; }

private:
    core::Inject<PuzzleItemService> _itemService;
    engine::Sprite* _sprite;
    puzzle::PuzzleStructItem _puzzleStructItem;
    engine::Vector2 _size{0.0f};
    const puzzle::PuzzleItemType* _puzzleItemType = nullptr;
};

}  // namespace tessera::puzzle
