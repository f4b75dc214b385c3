/*
 * Draws a level tile and manages the picture it borrows from the sprite cache. UpdateDynamic
 * starts RefreshAsync, which drops the old picture and load, then either shows the locked look at
 * once or shows a loading look until LoadPicture succeeds. Refreshes can overlap, because a tile
 * may be refreshed or re-bound while a load is waiting; the cancellation token tells a resumed
 * load whether the tile is still its own. Deactivation ends the load and gives the picture back.
 */
#include "menus/levels/LevelViewModel.h"

#include <exception>
#include <string>

#include "content/ImageScalingUtils.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace tessera::menus {

namespace {
const engine::Color White{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

void LevelViewModel::DeclareFields(engine::FieldList<LevelViewModel>& fields) {
    fields.Add("_image", &LevelViewModel::_image)
        .Add("_passedColor", &LevelViewModel::_passedColor)
        .Add("_frameImage", &LevelViewModel::_frameImage)
        .Add("_locker", &LevelViewModel::_locker)
        .Add("CheckMarker", &LevelViewModel::CheckMarker)
        .Add("Loader", &LevelViewModel::Loader)
        .Add("_button", &LevelViewModel::_button);
}

void LevelViewModel::Activated() {
    if (_button != nullptr) {
        _clickSubscription = _button->EventClick.Add([this] { Click(); });
    }
}

void LevelViewModel::Deactivated() {
    if (_button != nullptr) {
        _button->EventClick.Remove(_clickSubscription);
    }
    // Cancelling makes a load that resumes later give up instead of putting a picture on a tile
    // that is no longer active.
    CancelLoadSprite();
    ReleasePicture();
}

void LevelViewModel::Click() {
    EventClick.Invoke(this);
}

void LevelViewModel::CancelLoadSprite() {
    if (_getSpriteCancelator != nullptr) {
        _getSpriteCancelator->Cancel();
        _getSpriteCancelator.reset();
    }
}

void LevelViewModel::ReleasePicture() {
    content::Disposer::DisposeAndNull(_spriteDisposer);
    if (_image != nullptr) {
        // The image lets go of the sprite together with the release handle, since the cache may
        // free a sprite that nobody holds.
        _image->SetSprite(nullptr);
    }
}

void LevelViewModel::SetBlur(bool on) {
    if (_image != nullptr) {
        _image->SetBlur(on ? BlurSize : 0.0f);
    }
}

void LevelViewModel::UpdateDynamic() {
    RefreshAsync().Detach();
}

engine::Task<> LevelViewModel::RefreshAsync() {
    // Every refresh starts from an empty tile, so a tile re-bound to another level never shows the
    // former level's picture under the new state.
    ReleasePicture();
    CancelLoadSprite();
    const levels::LevelModel& level = Level();
    SetShown(Loader, !level.IsLock());
    SetShown(_image != nullptr ? &_image->Object() : nullptr, false);
    if (level.IsLock()) {
        ApplyStateLook();
        co_return;
    }
    ShowLoadingLook();
    // On false the look is left alone: either a newer refresh is drawing the tile, or the load
    // failed and the tile keeps its loader and disabled button until it is refreshed again.
    if (co_await LoadPicture()) {
        SetShown(Loader, false);
        ApplyStateLook();
    }
}

engine::Task<bool> LevelViewModel::LoadPicture() {
    const levels::LevelModel& level = Level();
    _getSpriteCancelator = std::make_unique<engine::CancellationTokenSource>();
    // The token is copied before the wait because the member may by then be empty or belong to a
    // newer refresh.
    const engine::CancellationToken token = _getSpriteCancelator->Token();
    content::LevelImageController::Image picture;
    try {
        picture = co_await ImageController().GetImage(level, token, true);
    } catch (const engine::OperationCanceledError&) {
        co_return false;  // refreshed again, deactivated or re-bound: the newer refresh owns the tile
    } catch (const std::exception& error) {
        // The log viewer shows plain text, so the picture key follows the error without markup.
        engine::Log::Error(std::string(error.what()) + " " + level.Def().Image);
        co_return false;
    }
    if (token.IsCancellationRequested()) {
        // A cached picture comes back without looking at the token; this refresh is no longer
        // the tile's, so the use it took is given back at once instead of replacing a newer one.
        content::Disposer::DisposeAndNull(picture.second);
        co_return false;
    }
    // Reached only while this load is still current, so it clears its own source and not a newer
    // one's. IsLoading is false from here on.
    _getSpriteCancelator.reset();
    // The release handle is stored before the sprite is shown, so the tile holds its use of the
    // picture for as long as the image displays it.
    _spriteDisposer = std::move(picture.second);
    ShowPicture(*picture.first);
    co_return true;
}

void LevelViewModel::ShowLoadingLook() {
    SetShown(_locker, false);
    if (_button != nullptr) {
        _button->SetInteractable(false);
    }
    if (_frameImage != nullptr) {
        _frameImage->SetColor(White);
    }
    SetShown(CheckMarker, false);
    SetBlur(true);
}

void LevelViewModel::ShowPicture(engine::Sprite& picture) {
    if (_image != nullptr) {
        _image->SetSprite(&picture);
        const content::OffsetAndTilling fit =
            content::ImageScalingUtils::GetNormalImage(picture.GetRect().Size(), _gridSize);
        _image->SetTilingAndOffset(fit.Tilling, fit.Offset);
        SetShown(&_image->Object(), true);
    }
}

void LevelViewModel::ApplyStateLook() {
    // The level is read again after the load, so a level passed while its picture was loading gets
    // the passed frame and check mark.
    const levels::LevelModel& level = Level();
    SetShown(_locker, level.IsLock());
    if (_button != nullptr) {
        _button->SetInteractable(!level.IsLock());
    }
    if (_frameImage != nullptr) {
        _frameImage->SetColor(level.IsPassed() ? _passedColor : White);
    }
    SetShown(CheckMarker, level.IsPassed());
    SetBlur(level.IsLock());
}

void LevelViewModel::SetShown(engine::SceneObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

}  // namespace tessera::menus
