/*
 * Loads the bound level's picture in a detached coroutine and fits it into the parent's rectangle.
 * Loading and hiding both go through Release first, which cancels a running load and gives the
 * held picture back, so the view owns at most one load and one picture. A finished load goes to
 * ShowPicture, which records the size that Fit works from, and LateUpdate fits again when the
 * parent's size no longer matches the fitted one.
 */
#include "menus/gallery/GalleryLevelViewModel.h"

#include <algorithm>
#include <exception>
#include <string>

#include "core/di/AppKernel.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace tessera::menus {

void GalleryLevelViewModel::DeclareFields(engine::FieldList<GalleryLevelViewModel>& fields) {
    fields.Add("_image", &GalleryLevelViewModel::_image).Add("_loader", &GalleryLevelViewModel::_loader);
}

void GalleryLevelViewModel::Created() {
    if (core::AppKernel* kernel = core::AppKernel::Kernel()) {
        kernel->Container().ResolveAll(*this);
    }
}

void GalleryLevelViewModel::UpdateStatic() {
    LoadAsync().Detach();
}

void GalleryLevelViewModel::Activated() {
    // A load that is running or a picture already held is left alone, since LoadAsync would begin
    // by releasing it.
    if (_model != nullptr && !HoldsPicture() && !IsLoading()) {
        LoadAsync().Detach();
    }
}

void GalleryLevelViewModel::Deactivated() {
    Release();
}

void GalleryLevelViewModel::Release() {
    // A suspended load learns that it is outdated through its token, so the source is cancelled
    // before it is dropped. The empty pointer also turns IsLoading off.
    if (_loadCancelator != nullptr) {
        _loadCancelator->Cancel();
        _loadCancelator.reset();
    }
    content::Disposer::DisposeAndNull(_pictureDisposer);
    if (_image != nullptr) {
        _image->SetSprite(nullptr);
        _image->Object().SetActive(false);
    }
}

engine::Task<> GalleryLevelViewModel::LoadAsync() {
    Release();
    if (_loader != nullptr) {
        _loader->SetActive(_model != nullptr);
    }
    if (_model == nullptr || !_levelImageController) {
        co_return;
    }
    const levels::LevelModel& level = *_model;
    _loadCancelator = std::make_unique<engine::CancellationTokenSource>();
    // The token is kept in a local because a newer load may have replaced _loadCancelator by the
    // time the await ends.
    const engine::CancellationToken token = _loadCancelator->Token();
    content::LevelImageController::Image picture;
    try {
        picture = co_await _levelImageController->GetImage(level, token, true);
    } catch (const engine::OperationCanceledError&) {
        co_return;  // another level was bound, or the view was hidden
    } catch (const std::exception& error) {
        engine::Log::Error("GalleryLevelViewModel: " + std::string(error.what()) + " " + level.Def().Image);
        co_return;
    }
    if (token.IsCancellationRequested()) {
        // A cached picture comes back without looking at the token: this load is no longer the
        // view's, so the use it took goes back at once.
        content::Disposer::DisposeAndNull(picture.second);
        co_return;
    }
    // Only a load that was not cancelled gets here, so the source dropped is its own and not that
    // of a newer load.
    _loadCancelator.reset();
    _pictureDisposer = std::move(picture.second);
    ShowPicture(*picture.first);
}

void GalleryLevelViewModel::ShowPicture(engine::Sprite& picture) {
    _pictureSize = picture.GetRect().Size();
    if (_loader != nullptr) {
        _loader->SetActive(false);
    }
    if (_image != nullptr) {
        _image->SetSprite(&picture);
        _image->SetTilingAndOffset({1.0f, 1.0f}, {0.0f, 0.0f});
        _image->SetBlur(0.0f);
        _image->Object().SetActive(true);
    }
    Fit();
}

void GalleryLevelViewModel::LateUpdate() {
    const engine::Transform* parent = GetTransform().Parent();
    const auto* area = parent != nullptr ? parent->Object().GetComponent<engine::RectTransform>() : nullptr;
    if (area != nullptr && HoldsPicture() && area->Size() != _fittedArea) {
        Fit();  // the window changed size
    }
}

// The largest rectangle of the picture's proportions inside the area, centred.
void GalleryLevelViewModel::Fit() {
    auto* frame = GetComponent<engine::RectTransform>();
    const engine::Transform* parent = GetTransform().Parent();
    const auto* area = parent != nullptr ? parent->Object().GetComponent<engine::RectTransform>() : nullptr;
    // The size check keeps the divisions below away from 0.
    if (frame == nullptr || area == nullptr || _pictureSize.x <= 0.0f || _pictureSize.y <= 0.0f) {
        return;
    }
    _fittedArea = area->Size();
    // The smaller ratio wins, so neither side sticks out: a 1000 x 1500 picture in an 800 x 600
    // area gives min(0.8, 0.4) = 0.4 and a 400 x 600 frame.
    const float scale = std::min(_fittedArea.x / _pictureSize.x, _fittedArea.y / _pictureSize.y);
    frame->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    frame->SetAnchoredPosition({0.0f, 0.0f});
    frame->SetSizeDelta(_pictureSize * scale);
}

}  // namespace tessera::menus
