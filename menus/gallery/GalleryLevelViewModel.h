#pragma once
// The picture of the gallery's detail view: binding a level starts loading its picture from the
// sprite cache, without waiting; when it arrives the picture is shown whole, its frame (this
// object) sized to the picture's proportions inside the area around it, and refitted when that
// area changes size. The view holds one release handle, given back when another level is bound
// or the view is hidden.
#include <memory>

#include "content/Disposer.h"
#include "content/LevelImageController.h"
#include "core/di/Inject.h"
#include "core/di/InjectMembers.h"
#include "core/views/ViewModelBehaviour.h"
#include "engine/runtime/CancellationToken.h"
#include "engine/runtime/Task.h"
#include "engine/runtime/Vector.h"
#include "engine/scene/FieldListFwd.h"
#include "levels/LevelModel.h"

namespace tessera::engine {
class Image;
class SceneObject;
}  // namespace tessera::engine

namespace tessera::menus {

class GalleryLevelViewModel : public core::ViewModelBehaviour<levels::LevelModel*> {
    TESSERA_INJECT_MEMBERS(GalleryLevelViewModel, void, _levelImageController)

public:
    static void DeclareFields(engine::FieldList<GalleryLevelViewModel>& fields);

    // Shows the loading look and starts loading the bound level's picture.
    void UpdateStatic() override;

    // What the view shows, for its screen and for tests.
    levels::LevelModel* Level() const { return _model; }
    bool IsLoading() const { return _loadCancelator != nullptr; }
    bool HoldsPicture() const { return _pictureDisposer != nullptr; }
    engine::Image* PictureImage() const { return _image; }

protected:
    // The view is part of its screen's template: it fills itself from the kernel.
    void Created() override;
    // Coming back (the scene shown again) loads the picture that hiding gave back.
    void Activated() override;
    void Deactivated() override;
    void LateUpdate() override;

private:
    engine::Task<> LoadAsync();
    void ShowPicture(engine::Sprite& picture);
    void Fit();
    void Release();

    core::Inject<content::LevelImageController> _levelImageController;
    engine::Image* _image = nullptr;
    engine::SceneObject* _loader = nullptr;
    std::unique_ptr<engine::CancellationTokenSource> _loadCancelator;
    std::unique_ptr<content::Disposer> _pictureDisposer;
    engine::Vector2 _pictureSize{0.0f, 0.0f};
    engine::Vector2 _fittedArea{0.0f, 0.0f};
};

}  // namespace tessera::menus
