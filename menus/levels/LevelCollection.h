#pragma once
// The grid of level tiles: binds the levels of a category a few new tiles per frame, so that
// switching to a large category never stalls a frame, and gives up a binding as soon as a newer
// one starts. Tiles already there are re-bound at once; surplus tiles go back to the pool from
// the end. Main thread only.
#include <memory>
#include <vector>

#include "core/views/CollectionView.h"
#include "engine/runtime/CancellationToken.h"
#include "engine/runtime/Task.h"
#include "engine/runtime/Vector.h"
#include "engine/scene/FieldListFwd.h"
#include "levels/LevelModel.h"
#include "menus/levels/LevelViewModel.h"

namespace tessera::menus {

class LevelCollection : public core::CollectionView<levels::LevelModel*, LevelViewModel> {
public:
    using Base = core::CollectionView<levels::LevelModel*, LevelViewModel>;

    LevelCollection() = default;
    LevelCollection(LevelCollection&&) noexcept = default;
    LevelCollection& operator=(LevelCollection&&) noexcept = default;

    // Makes the tiles show `models` in order; ends as cancelled when a later binding starts.
    // Callers do not wait for it.
    engine::Task<> BindAsync(std::vector<levels::LevelModel*> models, engine::Vector2 gridLayoutCellSize);

    // Most new tiles made before the binding waits for the next frame.
    int ItemCreatePreTick() const { return _ItemCreatePreTick; }
    void SetItemCreatePreTick(int count) { _ItemCreatePreTick = count; }

    static void DeclareFields(engine::FieldList<LevelCollection>& fields);

private:
    engine::Task<> Bind(std::vector<levels::LevelModel*> models, engine::Vector2 cellSize,
                        engine::CancellationToken token);
    void RemoveLast();

    int _ItemCreatePreTick = 6;
    std::unique_ptr<engine::CancellationTokenSource> _tokenSource;
};

}  // namespace tessera::menus
