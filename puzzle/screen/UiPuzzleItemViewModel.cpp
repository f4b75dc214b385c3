/*
 * Fits a board piece into a panel slot and animates the slot's height. Created finds the
 * rectangle, Initialize fixes the full size from the canvas, and UpdateStatic then adopts the
 * current model's transform and starts the growth. Growing and collapsing both go through
 * KillTween first, so the two never drive the same height together. Drag callbacks only pass the
 * slot and the event data on to subscribers.
 */
#include "puzzle/screen/UiPuzzleItemViewModel.h"

#include "engine/runtime/Errors.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace tessera::puzzle {

void UiPuzzleItemViewModel::DeclareFields(engine::FieldList<UiPuzzleItemViewModel>& fields) {
    fields.Add("_itemScreenSize", &UiPuzzleItemViewModel::_itemScreenSize)
        .Add("_layoutElement", &UiPuzzleItemViewModel::_layoutElement);
}

void UiPuzzleItemViewModel::Created() {
    _rect = engine::RectTransform::Of(Object());
    if (_rect == nullptr || _layoutElement == nullptr) {
        throw engine::MissingObjectError("UiPuzzleItemViewModel::Created(): the slot " + Object().Name +
                                         " needs a RectTransform and its LayoutElement");
    }
}

void UiPuzzleItemViewModel::Initialize() {
    // A canvas 1000 high with the default share of 0.2 gives a side of 200. Without a canvas the
    // size keeps its previous value, 100 at first.
    const engine::RectTransform* canvas = _uiService ? _uiService->MainCanvasRectangle() : nullptr;
    if (canvas != nullptr) {
        _size = canvas->Height() * _itemScreenSize;
    }
    _rect->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, _size);
}

void UiPuzzleItemViewModel::UpdateStatic() {
    PuzzleItemViewModel* piece = _model;
    if (piece == nullptr) {
        return;
    }
    KillTween();
    piece->ToScreen();
    engine::Transform& transform = piece->GetTransform();
    transform.SetParent(&GetTransform(), false);
    transform.SetLocalPosition(engine::Vector3(0.0f));

    SetHeight(0.0f);
    _tweener = TweenHeight(0.0f, _size, GrowDuration);

    const float cellHeight = _puzzleItemService ? _puzzleItemService->PuzzleCeilWordSize3().y : 1.0f;
    // A slot of 200 over a cell 2 high scales the piece by 100. A missing service counts as a
    // height of 1, and a height of zero or less gives scale 1 instead of a division.
    const float k = cellHeight > 0.0f ? _size / cellHeight : 1.0f;
    engine::Transform* pieceTransform = &transform;
    _scaleTween = engine::Tweens::To([pieceTransform] { return pieceTransform->LocalScale(); },
                                     [pieceTransform](engine::Vector3 s) { pieceTransform->SetLocalScale(s); },
                                     engine::Vector3(k), ScaleDuration);
    // The local position was zeroed above, depth included, so the stored depth must be written
    // back.
    UpdateOffset();
}

void UiPuzzleItemViewModel::SetZOffset(float offset) {
    // Kept even while the slot is empty; the next UpdateStatic applies it.
    _zOffset = offset;
    UpdateOffset();
}

void UiPuzzleItemViewModel::UpdateOffset() {
    if (_model == nullptr) {
        return;
    }
    engine::Transform& transform = _model->GetTransform();
    engine::Vector3 position = transform.LocalPosition();
    position.z = _zOffset;
    transform.SetLocalPosition(position);
}

void UiPuzzleItemViewModel::KillTween() {
    _tweener.Kill();
    _tweener = {};
    if (_model != nullptr) {
        _model->Tween.Kill();
    }
    _scaleTween.Kill();
    _scaleTween = {};
    _collapseTween.Kill();
    _collapseTween = {};
}

void UiPuzzleItemViewModel::Collapse() {
    KillTween();
    // Jumps to full size first, even if the growth was cut short. With a spacing of 10 the height
    // ends at -10, cancelling the gap of 10.
    _collapseTween = TweenHeight(_size, -Spacing, CollapseDuration);
}

void UiPuzzleItemViewModel::SetHeight(float height) {
    _rect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, height);
    _layoutElement->SetPreferredHeight(height);
}

engine::TweenHandle UiPuzzleItemViewModel::TweenHeight(float from, float to, float duration) {
    // The callback captures this slot, so the tween must not outlive it.
    SetHeight(from);
    return engine::Tweens::Value(from, to, duration, [this](float height) { SetHeight(height); }).SetTarget(this);
}

void UiPuzzleItemViewModel::OnBeginDrag(engine::PointerEventData& eventData) {
    EventBeginDrag.Invoke(this, eventData);
}

void UiPuzzleItemViewModel::OnDrag(engine::PointerEventData& eventData) {
    EventDrag.Invoke(this, eventData);
}

void UiPuzzleItemViewModel::OnEndDrag(engine::PointerEventData& eventData) {
    EventEndDrag.Invoke(this, eventData);
}

}  // namespace tessera::puzzle
