/*
 * Refreshes a gallery tile in a detached coroutine: it drops the old picture and load, sets the
 * look from whether the level is passed, and loads a picture only for a passed one. The image
 * stays hidden here until LoadPicture takes over.
 */
#include "menus/gallery/MainGalleryLevel.h"

#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace tessera::menus {

void MainGalleryLevel::DeclareFields(engine::FieldList<MainGalleryLevel>& fields) {
    fields.Include<LevelViewModel>();
}

void MainGalleryLevel::UpdateDynamic() {
    RefreshAsync().Detach();
}

engine::Task<> MainGalleryLevel::RefreshAsync() {
    ReleasePicture();
    CancelLoadSprite();
    const bool passed = Level().IsPassed();
    ApplyGalleryLook(passed);
    SetShown(PictureImage() != nullptr ? &PictureImage()->Object() : nullptr, false);
    SetShown(Loader, passed);
    if (!passed) {
        co_return;
    }
    // The loader is hidden only when LoadPicture reports true; otherwise this refresh leaves the
    // tile as it is.
    if (co_await LoadPicture()) {
        SetShown(Loader, false);
    }
}

void MainGalleryLevel::ApplyGalleryLook(bool passed) {
    SetShown(Locker(), !passed);
    if (TileButton() != nullptr) {
        TileButton()->SetInteractable(passed);
    }
    // Every tile that can be opened is a finished one: the check mark would say nothing here.
    SetShown(CheckMarker, false);
    SetBlur(!passed);
}

}  // namespace tessera::menus
