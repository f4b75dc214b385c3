#pragma once
// One tile of the levels grid: the level's picture cropped to the tile, a loading indicator and a
// blur while the picture comes, a lock and a blur on locked levels, a frame in the passed colour
// and a check mark on passed ones. It can be clicked only once its picture is there. The picture
// comes from the sprite cache with a release handle; the tile holds at most one at a time and
// gives it back when it is refreshed or deactivated, so the cache can free what no tile shows.
#include <memory>
#include <optional>

#include "content/Disposer.h"
#include "content/LevelImageController.h"
#include "core/di/Inject.h"
#include "core/di/InjectMembers.h"
#include "core/views/CollectionItemViewModel.h"
#include "core/views/IDynamicUpdate.h"
#include "engine/runtime/CancellationToken.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Task.h"
#include "engine/runtime/Vector.h"
#include "engine/scene/FieldListFwd.h"
#include "levels/LevelModel.h"

namespace tessera::engine {
class Button;
class Image;
class SceneObject;
}  // namespace tessera::engine

namespace tessera::menus {

class LevelViewModel : public core::CollectionItemViewModel<levels::LevelModel*>,
                       public core::IDynamicUpdate {
    TESSERA_INJECT_MEMBERS(LevelViewModel, void, _levelImageController)

public:
    // The blur radius of a tile whose picture is not to be seen yet (texture coordinates).
    static constexpr float BlurSize = 0.1f;

    static void DeclareFields(engine::FieldList<LevelViewModel>& fields);

    // Raised by a click on the tile, with the tile.
    engine::Event<LevelViewModel*> EventClick;

    // The tile's model is its level, which the level service owns for the whole run.
    levels::LevelModel& Level() const { return *_model; }

    // Nothing: the tile is drawn by UpdateDynamic.
    void UpdateStatic() override {}
    // Refreshes the tile from its level's state and loads its picture (without waiting).
    void UpdateDynamic() override;
    virtual void UpdateSize(engine::Vector2 gridSize) { _gridSize = gridSize; }
    // Cancels the picture load in progress, if any.
    void CancelLoadSprite();
    void SetBlur(bool on);
    // Raises EventClick with this tile.
    void Click();

    // What the tile shows, for its screen and for tests.
    bool IsLoading() const { return _getSpriteCancelator != nullptr; }
    bool HoldsPicture() const { return _spriteDisposer != nullptr; }
    engine::Vector2 GridSize() const { return _gridSize; }
    engine::Button* TileButton() const { return _button; }
    engine::Image* PictureImage() const { return _image; }
    engine::Image* FrameImage() const { return _frameImage; }
    engine::SceneObject* Locker() const { return _locker; }

    engine::SceneObject* CheckMarker = nullptr;
    engine::SceneObject* Loader = nullptr;

protected:
    void Activated() override;
    void Deactivated() override;

    content::LevelImageController& ImageController() { return *_levelImageController; }
    void ReleasePicture();
    // Waits for the level's picture from the sprite cache and shows it cropped, centred, to fill
    // the tile; true when it is shown. False, and the tile untouched, when a newer refresh or the
    // tile's deactivation took over meanwhile, or when the load failed (logged).
    engine::Task<bool> LoadPicture();
    static void SetShown(engine::SceneObject* object, bool shown);

private:
    engine::Task<> RefreshAsync();
    void ShowLoadingLook();
    void ShowPicture(engine::Sprite& picture);
    void ApplyStateLook();

    core::Inject<content::LevelImageController> _levelImageController;
    engine::Image* _image = nullptr;
    engine::Color _passedColor{1.0f, 0.8f, 0.3f, 1.0f};
    engine::Image* _frameImage = nullptr;
    engine::SceneObject* _locker = nullptr;
    engine::Button* _button = nullptr;
    engine::Vector2 _gridSize{0.0f, 0.0f};
    std::unique_ptr<engine::CancellationTokenSource> _getSpriteCancelator;
    std::unique_ptr<content::Disposer> _spriteDisposer;
    engine::Subscription _clickSubscription = 0;
};

}  // namespace tessera::menus
