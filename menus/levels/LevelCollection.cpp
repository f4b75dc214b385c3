/*
 * Makes a row of tiles match a list of levels, spreading the creation of new tiles over several
 * frames. BindAsync cancels the binding before it and hands the new one its own token; Bind then
 * walks the positions, reusing, adding or removing tiles.
 */
#include "menus/levels/LevelCollection.h"

#include <algorithm>
#include <utility>

#include "core/async/WaitForUpdate.h"
#include "engine/scene/FieldList.h"

namespace tessera::menus {

void LevelCollection::DeclareFields(engine::FieldList<LevelCollection>& fields) {
    fields.Include<Base>().Add("_ItemCreatePreTick", &LevelCollection::_ItemCreatePreTick);
}

engine::Task<> LevelCollection::BindAsync(std::vector<levels::LevelModel*> models,
                                          engine::Vector2 gridLayoutCellSize) {
    if (_tokenSource != nullptr) {
        _tokenSource->Cancel();
    }
    _tokenSource = std::make_unique<engine::CancellationTokenSource>();
    return Bind(std::move(models), gridLayoutCellSize, _tokenSource->Token());
}

engine::Task<> LevelCollection::Bind(std::vector<levels::LevelModel*> models, engine::Vector2 cellSize,
                                     engine::CancellationToken token) {
    const int modelCount = static_cast<int>(models.size());
    // Covers both growing and shrinking: with 10 tiles and 4 models, positions 0 to 3 are re-bound
    // and positions 4 to 9 each drop the last tile, which leaves 4.
    const int n = std::max(Count(), modelCount);
    int created = 0;
    for (int i = 0; i < n; ++i) {
        token.ThrowIfCancellationRequested();
        if (i >= modelCount) {
            RemoveLast();
            continue;
        }
        levels::LevelModel* model = models[static_cast<std::size_t>(i)];
        if (i < Count()) {
            (*this)[i]->SetModel(model);
        } else {
            // With a limit of 6 and an empty grid, 15 levels are made as 6, 6 and 3 over three
            // frames. A limit of 0 still makes progress, one tile per frame.
            if (created >= _ItemCreatePreTick) {
                co_await core::WaitForUpdate::Instance;
                created = 0;
                // A newer binding may have changed the tiles during the wait, so this one must
                // stop before it adds another.
                token.ThrowIfCancellationRequested();
            }
            Add(model);
            ++created;
        }
        LevelViewModel* tile = (*this)[i];
        // The size comes first because UpdateDynamic starts the picture load, and the picture is
        // cropped to this size.
        tile->UpdateSize(cellSize);
        tile->UpdateDynamic();
    }
}

void LevelCollection::RemoveLast() {
    Remove((*this)[Count() - 1]);
}

}  // namespace tessera::menus
