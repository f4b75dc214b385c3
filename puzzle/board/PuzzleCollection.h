#pragma once
// The board's pieces: one piece view per piece model, the views taken from and given back to the
// pool under the board's piece container. The collection owns the models (they are neither
// copyable nor default-constructible, so the views hold pointers to them), and a view that goes
// back to the pool is unbound first, which frees its material.
#include <memory>
#include <vector>

#include "core/views/CollectionView.h"
#include "puzzle/board/PuzzleItemViewModel.h"
#include "puzzle/model/PuzzleItemModel.h"

namespace tessera::puzzle {

class PuzzleCollection : public core::CollectionView<PuzzleItemModel*, PuzzleItemViewModel> {
    using Base = core::CollectionView<PuzzleItemModel*, PuzzleItemViewModel>;

public:
    static void DeclareFields(engine::FieldList<PuzzleCollection>& fields) { fields.Include<Base>(); }

    // Takes the model, binds a pooled view to it and reports the view (OnCreate). When binding
    // fails (a model without a shape) the view goes back to the pool, the model is dropped and the
    // error is raised again.
    PuzzleItemViewModel* Add(std::unique_ptr<PuzzleItemModel> model);
    // Every view back to the pool, unbound and reported (OnDestroy); every model dropped.
    void Clear();

    // The model of each view, in the collection's order.
    const std::vector<std::unique_ptr<PuzzleItemModel>>& Models() const { return _models; }

private:
    std::vector<std::unique_ptr<PuzzleItemModel>> _models;
};

}  // namespace tessera::puzzle
