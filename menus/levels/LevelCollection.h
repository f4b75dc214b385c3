#pragma once
// The grid of level tiles: binds the levels of a category a few new tiles per frame, so that
// switching to a large category never stalls a frame, and gives up a binding as soon as a newer
// one starts. Tiles already there are re-bound at once; surplus tiles go back to the pool from
// the end. The gallery row binds its own tiles (a kind of level tile) the same way. Main thread
// only.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/async/WaitForUpdate.h"
#include "core/views/CollectionView.h"
#include "engine/runtime/CancellationToken.h"
#include "engine/runtime/Task.h"
#include "engine/runtime/Vector.h"
#include "engine/scene/FieldList.h"
#include "levels/LevelModel.h"
#include "menus/levels/LevelViewModel.h"

namespace tessera::menus {

template <class TView>
class LevelCollectionOf : public core::CollectionView<levels::LevelModel*, TView> {
public:
    using Base = core::CollectionView<levels::LevelModel*, TView>;

    LevelCollectionOf() = default;
    LevelCollectionOf(LevelCollectionOf&&) noexcept = default;
    LevelCollectionOf& operator=(LevelCollectionOf&&) noexcept = default;

    // Makes the tiles show `models` in order; ends as cancelled when a later binding starts.
    // Callers do not wait for it.
    engine::Task<> BindAsync(std::vector<levels::LevelModel*> models, engine::Vector2 gridLayoutCellSize) {
        if (_tokenSource != nullptr) {
            _tokenSource->Cancel();
        }
        _tokenSource = std::make_unique<engine::CancellationTokenSource>();
        return Bind(std::move(models), gridLayoutCellSize, _tokenSource->Token());
    }

    // Most new tiles made before the binding waits for the next frame.
    int ItemCreatePreTick() const { return _ItemCreatePreTick; }
    void SetItemCreatePreTick(int count) { _ItemCreatePreTick = count; }

    static void DeclareFields(engine::FieldList<LevelCollectionOf>& fields) {
        fields.template Include<Base>().Add("_ItemCreatePreTick", &LevelCollectionOf::_ItemCreatePreTick);
    }

private:
    engine::Task<> Bind(std::vector<levels::LevelModel*> models, engine::Vector2 cellSize,
                        engine::CancellationToken token) {
        const int modelCount = static_cast<int>(models.size());
        const int n = std::max(this->Count(), modelCount);
        int created = 0;
        for (int i = 0; i < n; ++i) {
            token.ThrowIfCancellationRequested();
            if (i >= modelCount) {
                this->Remove((*this)[this->Count() - 1]);
                continue;
            }
            levels::LevelModel* model = models[static_cast<std::size_t>(i)];
            if (i < this->Count()) {
                (*this)[i]->SetModel(model);
            } else {
                if (created >= _ItemCreatePreTick) {
                    co_await core::WaitForUpdate::Instance;
                    created = 0;
                    token.ThrowIfCancellationRequested();
                }
                this->Add(model);
                ++created;
            }
            TView* tile = (*this)[i];
            tile->UpdateSize(cellSize);
            tile->UpdateDynamic();
        }
    }

    int _ItemCreatePreTick = 6;
    std::unique_ptr<engine::CancellationTokenSource> _tokenSource;
};

// The levels screen's grid.
using LevelCollection = LevelCollectionOf<LevelViewModel>;

}  // namespace tessera::menus
