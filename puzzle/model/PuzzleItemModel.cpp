#include "puzzle/model/PuzzleItemModel.h"

#include <string>

#include "core/di/AppKernel.h"
#include "engine/runtime/Errors.h"

namespace tessera::puzzle {

PuzzleItemModel::PuzzleItemModel(const puzzle::PuzzleStructItem& puzzleStructItem, engine::Vector2 size,
                                 engine::Sprite* sprite)
    : _sprite(sprite) {
    core::AppKernel* kernel = core::AppKernel::Kernel();
    if (kernel == nullptr) {
        throw engine::MissingObjectError("PuzzleItemModel: no application kernel exists");
    }
    kernel->Container().ResolveAll(*this);
    _puzzleStructItem = puzzleStructItem;
    _size = size;
    if (_itemService == nullptr) {
        return;  // the failed resolve is logged; the piece has no shape
    }
    for (const auto& type : _itemService->PuzzleItemTypes()) {
        // Rotation first: a cheap test that rules out most shapes before the text is compared.
        if (type.Rotation() == puzzleStructItem.PuzzleKey.Rotation &&
            type.Def().Id == puzzleStructItem.PuzzleKey.Id) {
            _puzzleItemType = &type;
            return;
        }
    }
}

}  // namespace tessera::puzzle
