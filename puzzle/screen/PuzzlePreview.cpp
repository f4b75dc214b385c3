/*
 * Mirrors the board's current picture into a small reference image and keeps the preview switches
 * in step with the stored options. The switches and the image's button change a little state and
 * then call Refresh, which also runs on activation and in every late update. Refresh asks the
 * board for its sprite each time and passes it, or null, to ShowPicture, which does the showing
 * and sizing. The save and scene services come from the kernel, and without them the preview stays
 * hidden.
 */
#include "puzzle/screen/PuzzlePreview.h"

#include <algorithm>

#include "core/di/AppKernel.h"
#include "core/save/PuzzleGameSaveService.h"
#include "core/scenes/SceneManager.h"
#include "engine/render/Sprite.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "puzzle/board/PuzzleScene.h"

namespace tessera::puzzle {

void PuzzlePreview::DeclareFields(engine::FieldList<PuzzlePreview>& fields) {
    fields.Add("_controls", &PuzzlePreview::_controls)
        .Add("_referenceToggle", &PuzzlePreview::_referenceToggle)
        .Add("_boardPictureToggle", &PuzzlePreview::_boardPictureToggle)
        .Add("_reference", &PuzzlePreview::_reference)
        .Add("_referenceButton", &PuzzlePreview::_referenceButton)
        .Add("_smallHeight", &PuzzlePreview::_smallHeight)
        .Add("_largeHeight", &PuzzlePreview::_largeHeight);
}

void PuzzlePreview::Created() {
    if (core::AppKernel* kernel = core::AppKernel::Kernel()) {
        _saves = kernel->Container().Resolve<core::PuzzleGameSaveService>();
        _scenes = kernel->Container().Resolve<core::SceneManager>();
    }
    // For the preview's whole life, like the screen it is part of.
    if (_referenceToggle != nullptr) {
        _referenceToggle->EventValueChanged.Add([this](bool on) { ShowReference(on); });
    }
    if (_boardPictureToggle != nullptr) {
        _boardPictureToggle->EventValueChanged.Add([this](bool on) { SetBoardPicture(on); });
    }
    if (_referenceButton != nullptr) {
        _referenceButton->EventClick.Add([this] { SetEnlarged(!_enlarged); });
    }
    ShowPicture(nullptr);
}

void PuzzlePreview::Activated() {
    Refresh();
}

// Drops the sprite on both the image and _shownSprite, so a hidden preview holds no pointer to a
// picture the board may release.
void PuzzlePreview::Deactivated() {
    ShowPicture(nullptr);
}

void PuzzlePreview::LateUpdate() {
    Refresh();
}

PuzzleScene* PuzzlePreview::Board() const {
    return _scenes != nullptr ? _scenes->TryGet<PuzzleScene>() : nullptr;
}

bool PuzzlePreview::OptionOn() const {
    return _saves != nullptr && _saves->GameOptions().Data().Preview;
}

// Also callable from code, so the switch is set to match, without notifying, which would call back
// into this method. Hiding the reference forgets the enlargement.
void PuzzlePreview::ShowReference(bool shown) {
    _referenceShown = shown;
    if (_referenceToggle != nullptr) {
        _referenceToggle->SetIsOnWithoutNotify(shown);
    }
    if (!shown) {
        _enlarged = false;
    }
    Refresh();
}

void PuzzlePreview::SetEnlarged(bool enlarged) {
    // A reference that is not shown cannot be enlarged.
    _enlarged = enlarged && _referenceShown;
    Refresh();
}

void PuzzlePreview::SetBoardPicture(bool shown) {
    if (_boardPictureToggle != nullptr) {
        _boardPictureToggle->SetIsOnWithoutNotify(shown);
    }
    // Options are written out on a real change, not on every call.
    if (_saves != nullptr && _saves->GameOptions().Data().BoardPicture != shown) {
        _saves->GameOptions().Data().BoardPicture = shown;
        _saves->GameOptions().Flush();
    }
    if (PuzzleScene* board = Board()) {
        // The stored choice counts while the preview option is on; with the option off the board's
        // picture is shown whatever was stored.
        board->SetBoardPictureShown(!OptionOn() || shown);
    }
}

void PuzzlePreview::Refresh() {
    PuzzleScene* board = Board();
    engine::Sprite* sprite = board != nullptr ? board->PuzzleSprite() : nullptr;
    const bool on = OptionOn() && sprite != nullptr;
    if (_controls != nullptr) {
        _controls->SetActive(on);
    }
    if (on && _boardPictureToggle != nullptr) {
        // _saves is not null here, because OptionOn is false without it.
        _boardPictureToggle->SetIsOnWithoutNotify(_saves->GameOptions().Data().BoardPicture);
    }
    // A hidden reference leaves _shownSprite null, so this also resets the size when the reference
    // comes back after the option was off.
    if (sprite != _shownSprite) {
        _enlarged = false;  // a new puzzle starts with the small reference
    }
    ShowPicture(on && _referenceShown ? sprite : nullptr);
}

void PuzzlePreview::ShowPicture(engine::Sprite* sprite) {
    _shownSprite = sprite;
    if (_reference == nullptr) {
        return;
    }
    if (_reference->GetSprite() != sprite) {
        _reference->SetSprite(sprite);
    }
    _reference->Object().SetActive(sprite != nullptr);
    if (sprite == nullptr) {
        return;
    }
    const engine::Rect& rect = sprite->GetRect();
    // A 400 by 300 picture has aspect 1.33, so at height 240 it becomes 320 wide. A picture
    // without height counts as square, and the 0.1 floor below keeps a very narrow one at least 24
    // wide at that height.
    const float aspect = rect.Height > 0.0f ? rect.Width / rect.Height : 1.0f;
    const float height = _enlarged ? _largeHeight : _smallHeight;
    if (auto* transform = engine::RectTransform::Of(_reference->Object())) {
        transform->SetSizeDelta({height * std::max(aspect, 0.1f), height});
    }
}

}  // namespace tessera::puzzle
