#pragma once
// One slot of the side panel. While a piece waits in the panel its own board object lies inside
// the slot, on the "UI" layer, scaled so that one cell fills the slot's height: the panel shows
// the real piece mesh with its picture. The slot grows in when it is filled and collapses when
// its piece is pulled out, and it hands drags on to the puzzle screen, which decides what they do.
#include "core/di/IInitializable.h"
#include "core/di/Inject.h"
#include "core/di/InjectMembers.h"
#include "core/localization/UiService.h"
#include "core/views/CollectionItemViewModel.h"
#include "engine/input/PointerEvents.h"
#include "engine/runtime/Event.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/tween/TweenHandle.h"
#include "puzzle/board/PuzzleItemViewModel.h"
#include "puzzle/model/PuzzleItemService.h"

namespace tessera::engine {
class LayoutElement;
class RectTransform;
}  // namespace tessera::engine

namespace tessera::puzzle {

// The model is the board's own piece, held by pointer: the board's collection owns it.
class UiPuzzleItemViewModel : public core::CollectionItemViewModel<PuzzleItemViewModel*>,
                              public core::IInitializable,
                              public engine::IBeginDragHandler,
                              public engine::IDragHandler,
                              public engine::IEndDragHandler {
    TESSERA_INJECT_MEMBERS(UiPuzzleItemViewModel, void, _uiService, _puzzleItemService)

public:
    static constexpr float GrowDuration = 0.5f;
    static constexpr float ScaleDuration = 0.2f;
    static constexpr float CollapseDuration = 0.2f;

    static void DeclareFields(engine::FieldList<UiPuzzleItemViewModel>& fields);

    // The slot's full side from the canvas height; the slot is that wide from now on.
    void Initialize() override;
    // Takes the piece into the slot and grows the slot from nothing (again, for the same piece).
    void UpdateStatic() override;

    void SetZOffset(float offset);
    float ZOffset() const { return _zOffset; }
    // The piece's depth among the panel's pieces.
    void UpdateOffset();
    // Stops the slot's height and scale tweens and the piece's own tween, without completing them.
    void KillTween();
    // Shrinks the slot from full size to minus the layout's spacing, so no gap stays behind.
    void Collapse();

    float Size() const { return _size; }
    // The panel layout's spacing between slots; the screen sets it when the slot is made.
    float Spacing = 0.0f;
    engine::RectTransform& Rect() const { return *_rect; }

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    engine::Event<UiPuzzleItemViewModel*, engine::PointerEventData&> EventBeginDrag;
    engine::Event<UiPuzzleItemViewModel*, engine::PointerEventData&> EventDrag;
    engine::Event<UiPuzzleItemViewModel*, engine::PointerEventData&> EventEndDrag;

protected:
    void Created() override;

private:
    void SetHeight(float height);
    engine::TweenHandle TweenHeight(float from, float to, float duration);

    core::Inject<core::UiService> _uiService;
    core::Inject<PuzzleItemService> _puzzleItemService;

    // Template-set.
    float _itemScreenSize = 0.2f;
    engine::LayoutElement* _layoutElement = nullptr;

    engine::RectTransform* _rect = nullptr;
    float _size = 100.0f;
    engine::TweenHandle _tweener;
    engine::TweenHandle _scaleTween;
    // Kept (unlike a fire-and-forget collapse) so that a re-grow or the slot's return to the pool
    // stops it: a collapse left running would fight the growth or write to a pooled slot.
    engine::TweenHandle _collapseTween;
    float _zOffset = 0.0f;
};

}  // namespace tessera::puzzle
