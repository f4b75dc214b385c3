#pragma once
// The screen over the board while a puzzle is played: the side panel of waiting pieces (a
// scrolling strip of slots on the right), the back button, the next-level button that takes the
// panel's place once a puzzle is finished, and the routing of drags that begin on a panel piece.
// A drag that stays over the panel scrolls it; one that crosses into the board area pulls the
// piece out at the crossing and is a piece drag until released. The screen never moves board
// pieces itself: it asks the board.
#include <memory>
#include <optional>

#include "content/LevelImageController.h"
#include "core/di/Inject.h"
#include "core/di/InjectMembers.h"
#include "core/localization/UiService.h"
#include "core/scenes/IShowable.h"
#include "core/scenes/SceneManager.h"
#include "core/scenes/ScreenViewModel.h"
#include "core/views/CollectionView.h"
#include "engine/runtime/CancellationToken.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Task.h"
#include "engine/scene/FieldListFwd.h"
#include "levels/LevelService.h"
#include "puzzle/board/IPuzzleSidePanel.h"
#include "puzzle/model/PuzzleModel.h"
#include "puzzle/screen/IMainSceneOpener.h"
#include "puzzle/screen/IRateScreenOpener.h"
#include "puzzle/screen/PuzzleSceneServices.h"
#include "puzzle/screen/UiPuzzleItemViewModel.h"
#include "services/RateService.h"
#include "services/SoundPlayer.h"
#include "services/ads/AdService.h"

namespace tessera::engine {
class Button;
class RectTransform;
class ScrollView;
class SceneObject;
class VerticalLayoutGroup;
}  // namespace tessera::engine

namespace tessera::puzzle {

class PuzzleScene;

class PuzzleScreen : public core::ScreenViewModel, public core::IShowable, public IPuzzleSidePanel {
    TESSERA_INJECT_MEMBERS(PuzzleScreen, void, _sceneManager, _uiService, _levelImageController,
                           _levelService, _mainSceneOpener, _soundPlayer, _adService, _rateService,
                           _rateScreenOpener)

public:
    enum class DragState { Puzzle = 0, Scroll = 1 };
    // The panel's slots, one per waiting piece; the models are the board's own pieces.
    using PuzzleCollection = core::CollectionView<PuzzleItemViewModel*, UiPuzzleItemViewModel>;

    static void DeclareFields(engine::FieldList<PuzzleScreen>& fields);

    // Finds the board this screen serves.
    void OnShow() override;

    float GetSidePanelViewportWight() const override;
    bool InScreenSpace(engine::Vector2 viewportPoint) const override;
    bool TryAddToBuffer(PuzzleItemViewModel& piece, engine::Vector2 viewportPoint) override;
    void AddPuzzleToBuffer(PuzzleItemViewModel& piece, bool randomPosition) override;
    void SetNextButton(bool visibility) override;
    void CleanUp() override;

    // The piece joins the panel at the bottom.
    void ItemToScreen(PuzzleItemViewModel& piece);
    // Slot i of n (in the order they were added) lies at depth (n - i) x 0.01.
    void SortPuzzles();

    // Back to the menus, saving an unfinished board first; nothing while the board's completion
    // runs. Cancels a next level that is still loading its picture.
    void GoBack();
    // The back key acts as the back button, once the overlays above the screen (a prompt over
    // the board) have had it.
    bool OnBackPressed() override;
    // Starts the category's next level at the same difficulty once its picture is cached; a
    // second click while one is loading does nothing.
    engine::Task<> NextLevel();

    const PuzzleCollection& Puzzles() const { return _puzzles; }
    PuzzleScene* Scene() const { return _puzzleScene; }
    std::optional<DragState> CurrentDragState() const { return _dragState; }
    bool NextLevelPending() const { return _nextLevelCancellation != nullptr; }
    // The screen's rectangles, for tests and the board's framing.
    engine::RectTransform& BoardArea() const { return *_addToBufferTrigger; }
    engine::RectTransform& Panel() const { return *_puzzlePanel; }
    engine::ScrollView& ScrollRect() const { return *_scrollRect; }
    engine::Button& BackButton() const { return *_backButton; }
    engine::Button& NextLevelButton() const { return *_nextLevelButton; }
    engine::SceneObject& LoadingObject() const { return *_loadingObject; }

protected:
    void Created() override;
    void Activated() override;
    void Deactivated() override;
    void FirstFrame() override;
    void Update() override;

private:
    void ApplySpacing();
    bool InBoardArea(engine::Vector2 screenPoint) const;
    engine::Vector2 ToViewport(engine::Vector2 screenPoint) const;
    engine::Vector2 ToScreen(engine::Vector2 viewportPoint) const;
    levels::LevelModel* NextLevelOf(const PuzzleModel& puzzle) const;

    void CollectionItemCreate(UiPuzzleItemViewModel* slot);
    void CollectionItemDestroy(UiPuzzleItemViewModel* slot);
    void ItemOnEventBeginDrag(UiPuzzleItemViewModel* slot, engine::PointerEventData& eventData);
    void ItemOnEventDrag(UiPuzzleItemViewModel* slot, engine::PointerEventData& eventData);
    void ItemOnEventEndDrag(UiPuzzleItemViewModel* slot, engine::PointerEventData& eventData);
    bool IsPanelDrag(const UiPuzzleItemViewModel* slot, const engine::PointerEventData& eventData) const;
    void ReleaseOnBoard(UiPuzzleItemViewModel& slot, engine::Vector2 screenPoint);
    void FinishPanelDrag();
    void CancelNextLevel();

    core::Inject<core::SceneManager> _sceneManager;
    core::Inject<core::UiService> _uiService;
    core::Inject<content::LevelImageController> _levelImageController;
    core::Inject<levels::LevelService> _levelService;
    core::Inject<IMainSceneOpener> _mainSceneOpener;
    core::Inject<services::SoundPlayer> _soundPlayer;
    core::Inject<services::AdService> _adService;
    core::Inject<services::RateService> _rateService;
    core::Inject<IRateScreenOpener> _rateScreenOpener;

    // Template-set.
    engine::Button* _backButton = nullptr;
    engine::Button* _nextLevelButton = nullptr;
    engine::RectTransform* _puzzlePanel = nullptr;
    engine::ScrollView* _scrollRect = nullptr;
    engine::VerticalLayoutGroup* _layoutGroup = nullptr;
    PuzzleCollection _puzzles;
    float _spacingScreenSize = 0.1f;
    engine::SceneObject* _loadingObject = nullptr;
    engine::RectTransform* _addToBufferTrigger = nullptr;

    PuzzleScene* _puzzleScene = nullptr;
    engine::RectTransform* _rect = nullptr;
    std::optional<DragState> _dragState;
    bool _movedToScene = false;
    // The slot whose drag is running: one panel drag at a time, a second finger is ignored.
    UiPuzzleItemViewModel* _dragSlot = nullptr;
    int _dragPointer = 0;
    engine::Subscription _backSubscription = 0;
    engine::Subscription _nextSubscription = 0;
    // The next level's puzzle, and the one before it, which the board may still point at until
    // the new one is shown.
    std::unique_ptr<PuzzleModel> _shownPuzzle;
    std::unique_ptr<PuzzleModel> _previousPuzzle;
    std::unique_ptr<engine::CancellationTokenSource> _nextLevelCancellation;
    // The completion's overlay, sound and event, for a board that was given no services.
    PuzzleSceneServices _completionServices;
};

}  // namespace tessera::puzzle
