#pragma once
// One tile of the gallery row: a level the player has passed shows its picture, cropped to the
// tile, and opens the detail view; any other level shows the lock over a blurred, empty tile and
// cannot be clicked. The picture comes from the sprite cache like a level tile's, is held through
// one release handle and given back when the tile is refreshed or hidden.
#include "engine/runtime/Task.h"
#include "engine/scene/FieldListFwd.h"
#include "menus/levels/LevelViewModel.h"

namespace tessera::menus {

class MainGalleryLevel : public LevelViewModel {
public:
    static void DeclareFields(engine::FieldList<MainGalleryLevel>& fields);

    // The lock rule (lock shown, clickable and blurred as the level is passed or not), then the
    // picture of a passed level, without waiting.
    void UpdateDynamic() override;
    // Stores the size, as a level tile does.
    void UpdateSize(engine::Vector2 gridSize) override { LevelViewModel::UpdateSize(gridSize); }

private:
    engine::Task<> RefreshAsync();
    void ApplyGalleryLook(bool passed);
};

}  // namespace tessera::menus
