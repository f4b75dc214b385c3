/*
 * Runs the puzzle screen: the side panel of unplaced pieces, the drags that carry them onto the
 * board, and the back and next-level buttons. The board scene is looked up on showing, and again
 * in Update until it is found. A panel drag starts as a scroll and turns into a piece drag once
 * the pointer reaches the board area; the piece then follows in viewport coordinates until it is
 * dropped or returned to its slot. One drag runs at a time, held in _dragSlot, _dragPointer,
 * _dragState and _movedToScene. NextLevel loads the next picture under a cancellation source that
 * GoBack can cancel.
 */
#include "puzzle/screen/PuzzleScreen.h"

#include <string>

#include "engine/input/Input.h"
#include "engine/render/SceneCamera.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/BoxLayoutGroup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollView.h"
#include "platform/analytics/Analytics.h"
#include "puzzle/board/PuzzleScene.h"
#include "puzzle/screen/EndSoundController.h"
#include "puzzle/screen/PuzzleComplateScreen.h"

namespace tessera::puzzle {

using engine::Vector2;

namespace {

// The depth step between panel pieces, in the slot's units: enough to order overlapping tabs.
constexpr float DepthStep = 0.01f;

void SetShown(engine::SceneObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

}  // namespace

void PuzzleScreen::DeclareFields(engine::FieldList<PuzzleScreen>& fields) {
    fields.Add("_backButton", &PuzzleScreen::_backButton)
        .Add("_nextLevelButton", &PuzzleScreen::_nextLevelButton)
        .Add("_puzzlePanel", &PuzzleScreen::_puzzlePanel)
        .Add("_scrollRect", &PuzzleScreen::_scrollRect)
        .Add("_layoutGroup", &PuzzleScreen::_layoutGroup)
        .Add("_puzzles", &PuzzleScreen::_puzzles)
        .Add("_spacingScreenSize", &PuzzleScreen::_spacingScreenSize)
        .Add("_loadingObject", &PuzzleScreen::_loadingObject)
        .Add("_addToBufferTrigger", &PuzzleScreen::_addToBufferTrigger);
}

void PuzzleScreen::Created() {
    _rect = engine::RectTransform::Of(Object());
    if (_rect == nullptr || _backButton == nullptr || _nextLevelButton == nullptr || _puzzlePanel == nullptr ||
        _scrollRect == nullptr || _layoutGroup == nullptr || _puzzles.Root() == nullptr ||
        _loadingObject == nullptr || _addToBufferTrigger == nullptr) {
        throw engine::MissingObjectError("PuzzleScreen::Created(): " + Object().Name +
                                         " needs its buttons, panel, scroll view, layout, slot list, "
                                         "loading indicator and board area");
    }
    // The hooks must be in place before the first piece is added, since a slot gets its drag
    // handlers from them.
    _puzzles.OnCreate = [this](UiPuzzleItemViewModel* slot) { CollectionItemCreate(slot); };
    _puzzles.OnDestroy = [this](UiPuzzleItemViewModel* slot) { CollectionItemDestroy(slot); };
}

void PuzzleScreen::OnShow() {
    _puzzleScene = _sceneManager ? _sceneManager->TryGet<PuzzleScene>() : nullptr;
    // Unless the board was given services of its own, it uses the screen's, set again at every
    // showing so that they follow the container.
    if (_puzzleScene != nullptr &&
        (_puzzleScene->Services() == nullptr || _puzzleScene->Services() == &_completionServices)) {
        _completionServices.Set(ScreenManager, GetComponent<EndSoundController>(),
                                {.SoundPlayer = _soundPlayer.Get(),
                                 .Ads = _adService.Get(),
                                 .Levels = _levelService.Get(),
                                 .Rate = _rateService.Get(),
                                 .RateScreenOpener = _rateScreenOpener.Get()});
        _puzzleScene->SetServices(&_completionServices);
    }
    ApplySpacing();
}

void PuzzleScreen::Activated() {
    core::ScreenViewModel::Activated();
    SetShown(_loadingObject, false);
    // The subscriptions are kept so that Deactivated can remove them; otherwise each new
    // activation would add another handler and one click would go back several times.
    _backSubscription = _backButton->EventClick.Add([this] { GoBack(); });
    _nextSubscription = _nextLevelButton->EventClick.Add([this] { NextLevel().Detach(); });
}

void PuzzleScreen::Deactivated() {
    _backButton->EventClick.Remove(_backSubscription);
    _nextLevelButton->EventClick.Remove(_nextSubscription);
    core::ScreenViewModel::Deactivated();
}

void PuzzleScreen::FirstFrame() {
    ApplySpacing();
}

void PuzzleScreen::ApplySpacing() {
    const engine::RectTransform* canvas = _uiService ? _uiService->MainCanvasRectangle() : nullptr;
    if (canvas != nullptr) {
        // Spacing is a fraction of the canvas height: 0.05 on a canvas 1000 high gives 50.
        _layoutGroup->SetSpacing(canvas->Height() * _spacingScreenSize);
    }
}

void PuzzleScreen::Update() {
    // The board scene may not have existed at showing, so the lookup is repeated each frame until
    // it succeeds.
    if (_puzzleScene == nullptr) {
        OnShow();
    }
    if (_puzzleScene == nullptr || !engine::Input::HasCurrent()) {
        return;
    }
    const engine::Input& input = engine::Input::Current();
    // The camera stays still while the pointer is over the panel.
    _puzzleScene->OnScreen = !InBoardArea(input.PointerPosition());
}

bool PuzzleScreen::OnBackPressed() {
    GoBack();
    return true;
}

// Screen points and viewport points through the interface's camera; without one (a canvas drawn
// straight onto the screen) through the canvas's pixel size.
Vector2 PuzzleScreen::ToViewport(Vector2 screenPoint) const {
    if (_uiService && _uiService->UiCamera() != nullptr) {
        return Vector2(_uiService->UiCamera()->Camera().ScreenToViewportPoint({screenPoint, 0.0f}));
    }
    const engine::Canvas* canvas = _uiService ? _uiService->MainCanvas() : nullptr;
    const Vector2 size = canvas != nullptr ? Vector2(canvas->ScreenSize()) : Vector2(1.0f);
    // On a 1920 by 1080 canvas the point (960, 540) becomes (0.5, 0.5). The floor of 1 prevents a
    // division by zero, and without a canvas the point passes through unchanged.
    return screenPoint / glm::max(size, Vector2(1.0f));
}

// The inverse of ToViewport; both must choose camera or canvas in the same way, or a point would
// not survive the round trip.
Vector2 PuzzleScreen::ToScreen(Vector2 viewportPoint) const {
    if (_uiService && _uiService->UiCamera() != nullptr) {
        return Vector2(_uiService->UiCamera()->Camera().ViewportToScreenPoint({viewportPoint, 0.0f}));
    }
    const engine::Canvas* canvas = _uiService ? _uiService->MainCanvas() : nullptr;
    const Vector2 size = canvas != nullptr ? Vector2(canvas->ScreenSize()) : Vector2(1.0f);
    return viewportPoint * size;
}

bool PuzzleScreen::InBoardArea(Vector2 screenPoint) const {
    const engine::Camera* camera =
        _uiService && _uiService->UiCamera() != nullptr ? &_uiService->UiCamera()->Camera() : nullptr;
    // A null camera is the case of a canvas drawn straight onto the screen, where screen points
    // are tested directly.
    return engine::RectTransformUtility::RectangleContainsScreenPoint(*_addToBufferTrigger, screenPoint, camera);
}

bool PuzzleScreen::InScreenSpace(Vector2 viewportPoint) const {
    return InBoardArea(ToScreen(viewportPoint));
}

// Takes a piece dropped outside the board area into the panel and returns true. False means the
// point is on the board and the piece was left untouched.
bool PuzzleScreen::TryAddToBuffer(PuzzleItemViewModel& piece, Vector2 viewportPoint) {
    if (InScreenSpace(viewportPoint)) {
        return false;
    }
    ItemToScreen(piece);
    return true;
}

void PuzzleScreen::ItemToScreen(PuzzleItemViewModel& piece) {
    piece.ToScreen();
    _puzzles.Add(&piece);
    SortPuzzles();
}

void PuzzleScreen::AddPuzzleToBuffer(PuzzleItemViewModel& piece, bool randomPosition) {
    UiPuzzleItemViewModel* slot = _puzzles.Add(&piece);
    if (randomPosition) {
        // The count is read after the add, so it includes the new slot.
        slot->GetTransform().SetSiblingIndex(engine::Random::Range(0, _puzzles.Count()));
    }
    SortPuzzles();
}

// Must run after each add, because every offset depends on the count. With three slots they are
// 0.03, 0.02 and 0.01, so the first has the largest and no two are equal.
void PuzzleScreen::SortPuzzles() {
    const int n = _puzzles.Count();
    for (int i = 0; i < n; ++i) {
        _puzzles[i]->SetZOffset(static_cast<float>(n - i) * DepthStep);
    }
}

// The share of the screen's width that the panel covers: 480 of 1920 gives 0.25. It is 0 while the
// screen has no width yet.
float PuzzleScreen::GetSidePanelViewportWight() const {
    const float width = _rect->Width();
    return width > 0.0f ? _puzzlePanel->Width() / width : 0.0f;
}

levels::LevelModel* PuzzleScreen::NextLevelOf(const PuzzleModel& puzzle) const {
    return _levelService ? _levelService->NextLevel(puzzle.LevelModel()) : nullptr;
}

// Swaps the panel for the next-level button. The panel goes even when there is no next level, but
// the button shows only when the board has a puzzle and a level follows it.
void PuzzleScreen::SetNextButton(bool visibility) {
    _puzzlePanel->Object().SetActive(!visibility);
    const PuzzleModel* puzzle = _puzzleScene != nullptr ? _puzzleScene->GetPuzzleModel() : nullptr;
    _nextLevelButton->Object().SetActive(visibility && puzzle != nullptr && NextLevelOf(*puzzle) != nullptr);
    if (!visibility && ScreenManager != nullptr) {
        // A new puzzle: the last one's completion overlay, if still up, goes.
        for (core::ScreenViewModel* up : ScreenManager->TopScreens()) {
            if (dynamic_cast<PuzzleComplateScreen*>(up) != nullptr) {
                ScreenManager->HideOverlay<PuzzleComplateScreen>();
                // Hiding an overlay may change the list being walked, so the loop ends at once.
                break;
            }
        }
    }
}

// The drag state is cleared before the slots, so no drag still refers to a slot when the list is
// emptied.
void PuzzleScreen::CleanUp() {
    _dragState.reset();
    _dragSlot = nullptr;
    _movedToScene = false;
    _puzzles.Clear();
}

void PuzzleScreen::CollectionItemCreate(UiPuzzleItemViewModel* slot) {
    slot->EventBeginDrag.Add(
        [this](UiPuzzleItemViewModel* s, engine::PointerEventData& e) { ItemOnEventBeginDrag(s, e); });
    slot->EventDrag.Add([this](UiPuzzleItemViewModel* s, engine::PointerEventData& e) { ItemOnEventDrag(s, e); });
    slot->EventEndDrag.Add(
        [this](UiPuzzleItemViewModel* s, engine::PointerEventData& e) { ItemOnEventEndDrag(s, e); });
    // Copied once at creation, so a later ApplySpacing does not reach slots that already exist.
    slot->Spacing = _layoutGroup->Spacing();
}

// Stops the tween and drops the handlers, which capture this screen, before the slot goes.
void PuzzleScreen::CollectionItemDestroy(UiPuzzleItemViewModel* slot) {
    slot->KillTween();
    slot->EventBeginDrag.Clear();
    slot->EventDrag.Clear();
    slot->EventEndDrag.Clear();
    // If the dragged slot is destroyed mid-drag, the drag is forgotten here, so its later events
    // no longer match IsPanelDrag and no dangling slot is used.
    if (_dragSlot == slot) {
        _dragSlot = nullptr;
        _dragState.reset();
    }
}

void PuzzleScreen::ItemOnEventBeginDrag(UiPuzzleItemViewModel* slot, engine::PointerEventData& eventData) {
    if (_dragSlot != nullptr || _puzzleScene == nullptr) {
        return;  // another finger's panel drag is running: this finger is ignored
    }
    _dragSlot = slot;
    _dragPointer = eventData.PointerId;
    _puzzleScene->MovableStateChange = true;
    _puzzleScene->Drag = true;
    _dragState = DragState::Scroll;
    _movedToScene = false;
    // The scroll view gets the begin event first, since it is not yet known whether the finger
    // will scroll or pull a piece out.
    _scrollRect->OnBeginDrag(eventData);
}

// Both slot and pointer must match, so a second finger on the same slot does not move the piece.
bool PuzzleScreen::IsPanelDrag(const UiPuzzleItemViewModel* slot, const engine::PointerEventData& eventData) const {
    return _dragSlot != nullptr && slot == _dragSlot && eventData.PointerId == _dragPointer;
}

void PuzzleScreen::ItemOnEventDrag(UiPuzzleItemViewModel* slot, engine::PointerEventData& eventData) {
    if (!IsPanelDrag(slot, eventData)) {
        if (_dragSlot == nullptr) {
            _scrollRect->OnDrag(eventData);  // no panel drag recorded: a scroll
        }
        return;
    }
    slot->GetTransform().SetLocalScale(engine::Vector3(1.0f));
    // The change is one way within a drag: once the piece has been pulled out, moving back over
    // the panel does not scroll again.
    if (_dragState == DragState::Scroll && InBoardArea(eventData.Position)) {
        _dragState = DragState::Puzzle;
    }
    if (_dragState != DragState::Puzzle) {
        _scrollRect->OnDrag(eventData);
        return;
    }
    PuzzleItemViewModel& piece = *slot->Model();
    const Vector2 viewport = ToViewport(eventData.Position);
    if (!_movedToScene) {
        // The first event over the board ends the scroll, collapses the slot and hands the piece
        // to the scene. The slot stays in the list, so the piece can still return to it, and later
        // events only move the piece.
        _scrollRect->OnEndDrag(eventData);
        slot->Collapse();
        _movedToScene = true;
        _puzzleScene->ItemToScene(piece, viewport);
        return;
    }
    _puzzleScene->ItemPositionToScreen(piece, viewport, false);
}

void PuzzleScreen::ItemOnEventEndDrag(UiPuzzleItemViewModel* slot, engine::PointerEventData& eventData) {
    if (!IsPanelDrag(slot, eventData)) {
        if (_dragSlot == nullptr) {
            _scrollRect->OnEndDrag(eventData);
        }
        return;
    }
    // A drag that stayed a scroll ends in the scroll view. One that became a piece drag already
    // ended its scroll when the piece left the panel, so it is not ended twice.
    if (_dragState != DragState::Puzzle) {
        _scrollRect->OnEndDrag(eventData);
    } else if (_movedToScene) {
        if (InBoardArea(eventData.Position)) {
            ReleaseOnBoard(*slot, eventData.Position);
        } else {
            // Back over the panel: the piece returns into its own slot, which grows back.
            slot->SetModel(slot->Model());
        }
    }
    FinishPanelDrag();
}

void PuzzleScreen::ReleaseOnBoard(UiPuzzleItemViewModel& slot, Vector2 screenPoint) {
    // The piece is fetched first because the slot must not be used after Remove. Clearing
    // _dragSlot matters for the same reason, as the caller still goes on to FinishPanelDrag.
    PuzzleItemViewModel& piece = *slot.Model();
    slot.KillTween();
    _puzzles.Remove(&slot);
    _dragSlot = nullptr;
    _puzzleScene->ItemPositionToScreen(piece, ToViewport(screenPoint), true);
    piece.GetTransform().SetLocalScale(engine::Vector3(1.0f));
    // With one slot fewer, the panel's layout has to be computed again.
    engine::LayoutRebuilder::MarkLayoutForRebuild(*_rect);
}

// Ends the drag whether it scrolled, dropped the piece or put it back. Without the reset of
// _dragSlot, ItemOnEventBeginDrag would refuse every following drag.
void PuzzleScreen::FinishPanelDrag() {
    if (_puzzleScene != nullptr) {
        _puzzleScene->Drag = false;
        // The task is started for a board that is active in the hierarchy; for an inactive one the
        // flag is lowered directly.
        if (_puzzleScene->Object().ActiveInHierarchy()) {
            _puzzleScene->MovableStateChange = true;
            _puzzleScene->MovableStateFalse().Detach();
        } else {
            _puzzleScene->MovableStateChange = false;
        }
    }
    _dragState.reset();
    _dragSlot = nullptr;
    _movedToScene = false;
}

// A pending next-level load is cancelled first, even when there is no board. An unfinished puzzle
// is saved before the check that may keep the player here, so the progress is stored either way.
void PuzzleScreen::GoBack() {
    CancelNextLevel();
    if (_puzzleScene == nullptr) {
        return;
    }
    if (!_puzzleScene->GameLogic().IsFinish()) {
        _puzzleScene->Save();
    }
    // From the last drop until the finishing camera move ends the board keeps the player.
    if (_puzzleScene->PlayAnimation() || _puzzleScene->CompletionRunning()) {
        return;
    }
    if (_mainSceneOpener) {
        _mainSceneOpener->ShowMainScene();
    } else {
        engine::Log::Error("PuzzleScreen::GoBack(): nothing opens the main scene");
    }
}

// The source doubles as the mark that a load is running, so resetting it lets NextLevel start
// again. Without a running load this does nothing.
void PuzzleScreen::CancelNextLevel() {
    if (_nextLevelCancellation) {
        _nextLevelCancellation->Cancel();
        _nextLevelCancellation.reset();
        SetShown(_loadingObject, false);
    }
}

// Loads the next level's picture into the cache and then shows that level on the board at the same
// difficulty. The player stays on the current puzzle while the load runs, and a second call during
// it returns at once.
engine::Task<> PuzzleScreen::NextLevel() {
    if (_nextLevelCancellation || _puzzleScene == nullptr || _puzzleScene->GetPuzzleModel() == nullptr) {
        co_return;  // one next level at a time
    }
    const PuzzleModel& current = *_puzzleScene->GetPuzzleModel();
    levels::LevelModel* next = NextLevelOf(current);
    if (next == nullptr || !_levelImageController) {
        co_return;
    }
    // Built before the wait, so the current model, which is held by reference, is not read after
    // the coroutine resumes.
    auto puzzle = std::make_unique<PuzzleModel>(*next, current.Difficult);
    _nextLevelCancellation = std::make_unique<engine::CancellationTokenSource>();
    const engine::CancellationToken token = _nextLevelCancellation->Token();
    SetShown(_loadingObject, true);
    try {
        content::LevelImageController::Image image = co_await _levelImageController->GetImage(*next, token, true);
        // Only the cache had to hold the picture: the board asks for it again.
        content::Disposer::DisposeAndNull(image.second);
        // Catches a cancellation that came while the load was finishing, so the board does not
        // change after the player has pressed back.
        token.ThrowIfCancellationRequested();
    } catch (const engine::OperationCanceledError&) {
        co_return;  // back cancelled it and hid the indicator
    }
    // The indicator stays up after a failed load, as the next-level button's error leaves it.
    _nextLevelCancellation.reset();
    SetShown(_loadingObject, false);
    // The outgoing model is moved, not destroyed, so pointers to it stay valid while the board
    // switches. It is released when the next level after this one takes its place.
    _previousPuzzle = std::move(_shownPuzzle);
    _shownPuzzle = std::move(puzzle);
    _puzzleScene->Show(*_shownPuzzle).Detach();
    platform::Analytics::LogEvent("PlayLevel", {{"Level", next->Def().Id}});
}

}  // namespace tessera::puzzle
