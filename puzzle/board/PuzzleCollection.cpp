#include "puzzle/board/PuzzleCollection.h"

#include <utility>

namespace tessera::puzzle {

PuzzleItemViewModel* PuzzleCollection::Add(std::unique_ptr<PuzzleItemModel> model) {
    // The model is listed first so that a view bound to it never outlives it.
    _models.push_back(std::move(model));
    try {
        return Base::Add(_models.back().get());
    } catch (...) {
        _models.pop_back();
        throw;
    }
}

void PuzzleCollection::Clear() {
    for (PuzzleItemViewModel* view : *this) {
        view->Unbind();
    }
    Base::Clear();
    _models.clear();
}

}  // namespace tessera::puzzle
