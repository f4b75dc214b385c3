#pragma once
// The board: the 3D space where the picture's outline, its preview and the pieces lie, seen by the
// board camera, with the puzzle screen and its side panel over it. It shows a puzzle (the picture,
// then a saved board or new pieces scattered into the panel), keeps the drawing order, lets the
// player drag and snap pieces, saves the board and runs the completion. Made once from its
// template and reused for every puzzle.
#include <cstdint>
#include <memory>
#include <optional>

#include "content/Disposer.h"
#include "content/LevelImageController.h"
#include "core/di/IInitializable.h"
#include "core/di/Inject.h"
#include "core/di/InjectMembers.h"
#include "core/save/PuzzleState.h"
#include "core/scenes/SceneViewModel.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/CancellationToken.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Task.h"
#include "engine/scene/FieldList.h"
#include "puzzle/board/IPuzzleCameraOwner.h"
#include "puzzle/board/IPuzzleSceneServices.h"
#include "puzzle/board/IPuzzleSidePanel.h"
#include "puzzle/board/PuzzleCameraController.h"
#include "puzzle/board/PuzzleCollection.h"
#include "puzzle/board/PuzzleGameLogic.h"
#include "puzzle/board/PuzzlePositionController.h"
#include "puzzle/board/PuzzleSaveService.h"
#include "puzzle/board/PuzzleTimer.h"
#include "puzzle/board/StackCameraController.h"
#include "puzzle/model/PuzzleItemService.h"
#include "puzzle/model/PuzzleModel.h"

namespace tessera::puzzle {

class PuzzleScene : public core::SceneViewModel, public core::IInitializable, public IPuzzleCameraOwner {
    TESSERA_INJECT_MEMBERS(PuzzleScene, core::SceneViewModel, _puzzleItemService, _puzzleSaveService,
                           _levelImageController, _stackCameraController, _gameSaveService)

public:
    static void DeclareFields(engine::FieldList<PuzzleScene>& fields);

    // The cell size for placement, and the camera's owner.
    void Initialize() override;

    // Shows the puzzle: waits for its picture, then restores its saved board or lays out new
    // pieces and scatters them. A later Show cancels an earlier one still waiting for its picture.
    engine::Task<> Show(PuzzleModel& puzzleModel);
    // Stores the board as the puzzle's saved record. Does nothing while a Show waits for its
    // picture (the pieces on the board belong to the previous puzzle) and once the puzzle is
    // finished (completion dropped its record).
    void Save();
    void OnHide() override;
    // Stops the board's animations and every tween, returns pieces and slots to their pools,
    // gives back the picture and takes the board camera off the stack.
    void CleanUp();
    // Loose pieces in sibling order at z = -0.1, -0.2, ...; placed pieces at 0.
    void UpdateRenderOrder();

    // A piece pulled out of the side panel comes to the board under the pointer.
    void ItemToScene(PuzzleItemViewModel& piece, engine::Vector2 viewportPoint);
    // The piece follows the pointer; with magnetize (the drop) it may snap into its cell.
    void ItemPositionToScreen(PuzzleItemViewModel& piece, engine::Vector2 viewportPoint, bool magnetize);
    // One frame after a drag ends, the camera may react again.
    engine::Task<> MovableStateFalse();

    bool CanMove() const override { return !Drag && !_playAnimation && !MovableStateChange && !OnScreen; }
    float SidePanelViewportWidth() const override;

    bool Drag = false;
    bool OnScreen = false;
    bool MovableStateChange = false;
    bool PlayAnimation() const { return _playAnimation; }
    // From the drop that finished the puzzle until the finishing camera move has ended.
    bool CompletionRunning() const { return _completionStarted && !_completionShown; }

    PuzzleModel* GetPuzzleModel() const { return _puzzleModel; }
    // The faint picture under the board (the player may turn it off in the picture preview).
    void SetBoardPictureShown(bool shown);
    bool BoardPictureShown() const { return _boardPictureShown; }
    // Pieces come turned and the player turns them back (the rotation option, or a saved board
    // with turned pieces).
    bool RotationMode() const { return _rotationMode; }
    // A loose piece turns a quarter clockwise (a tap on it, or the right mouse button).
    void TurnPiece(PuzzleItemViewModel& piece);
    // The time spent on the puzzle (counting only while the timer option is on).
    const PuzzleTimer& Timer() const { return _timer; }
    const PuzzleGameLogic& GameLogic() const { return _gameLogic; }
    PuzzleCollection& PuzzleItems() { return _puzzleItems; }
    PuzzleCameraController& CameraController() const { return *_cameraController; }
    const PuzzlePositionController& PositionController() const { return _puzzlePositionController; }
    engine::Sprite* PuzzleSprite() const { return _puzzleSprite; }
    engine::Transform& PieceContainer() const;

    // The board's default screen class. The screen sits above the board (it drives the board's
    // pieces), so the library that holds both names it at registration, before any template loads.
    static void SetScreenType(const core::ViewType& type);
    // The side panel is the default screen when that screen is one; a panel set here (a test's
    // stand-in, or none) takes its place. Without a panel new pieces scatter onto the board and stay.
    void SetSidePanel(IPuzzleSidePanel* panel) {
        _puzzleScreen = panel;
        _sidePanelChosen = true;
    }
    // Advertising, rating, analytics, overlay and sound; absent, those steps are skipped.
    void SetServices(IPuzzleSceneServices* services) { _services = services; }
    IPuzzleSceneServices* Services() const { return _services; }

    // The completion sequence has run for the current puzzle (at most once per puzzle).
    engine::Event<> EventPuzzleComplete;

    // Durations, in seconds (template-set).
    float ShowDelay() const { return _showDelay; }
    float ScatterDuration() const {
        return _showDelay + _randomPositionMoveDuration + _bufferMoveDuration + 0.1f;
    }
    // Drops that change the board save it again after at most this long.
    static constexpr double AutoSaveInterval = 1.0;

protected:
    void Created() override;
    void Update() override;
    void ApplicationPause(bool paused) override;
    void ApplicationQuit() override;

private:
    struct ValidRecord;

    void SetupCamera();
    void UpdateBounds();
    void SetPreviewSize(engine::Vector2 size);
    void CreatePuzzleItems(PuzzleModel& puzzleModel);
    void Restore(const core::PuzzleState& saved, PuzzleModel& puzzleModel);
    std::vector<core::PuzzleItemState> ValidStates(const core::PuzzleState& saved,
                                                   const PuzzleModel& puzzleModel) const;
    PuzzleItemViewModel& AddPiece(const PuzzleStructItem& item, const PuzzleModel& puzzleModel);
    // Without a side panel a piece that would wait there lies loose at a random point instead.
    void ToBuffer(PuzzleItemViewModel& piece);
    engine::Vector3 RandomBoardPoint() const;

    engine::Task<> ScatterPuzzle(std::uint64_t puzzle, engine::CancellationToken token);
    engine::Task<> SingeMove(PuzzleItemViewModel& piece, engine::Vector2 extent,
                             engine::CancellationToken token);
    void TryShowRateScreen();

    void OnPuzzleItemCreate(PuzzleItemViewModel* piece);
    void OnPuzzleItemDestroy(PuzzleItemViewModel* piece);
    void PuzzleItemOnEventOnBeginDrag(PuzzleItemViewModel* piece, engine::PointerEventData& eventData);
    void PuzzleItemOnEventOnDrag(PuzzleItemViewModel* piece, engine::PointerEventData& eventData);
    void PuzzleItemOnEventOnEndDrag(PuzzleItemViewModel* piece, engine::PointerEventData& eventData);
    void DealTurns();
    // A secondary click (the right mouse button) on a loose piece turns it.
    void TurnPieceUnderSecondaryClick();
    engine::Vector3 GetItemPosition(const PuzzleItemViewModel& piece,
                                    const engine::PointerEventData& eventData) const;
    void EndDrag();
    void OnItemPlace(PuzzleItemViewModel& piece, engine::Vector3 position);
    // Snaps when the drop point's x and y lie near the cell: the z of a loose piece only says
    // how far in front it is drawn.
    bool TryPlace(PuzzleItemViewModel& piece, engine::Vector3 target);
    void CheckFinish();
    engine::Task<> OnPuzzleComplete(std::uint64_t puzzle, engine::CancellationToken token);
    void OnCameraReset(std::uint64_t puzzle);
    void SetPlayAnimation(bool value) { _playAnimation = value; }
    // The player can play: the board is up with nothing over it and the game is not paused.
    bool InPlay() const;
    std::optional<CompletionTime> FinishTimer();

    core::Inject<PuzzleItemService> _puzzleItemService;
    core::Inject<PuzzleSaveService> _puzzleSaveService;
    core::Inject<content::LevelImageController> _levelImageController;
    core::Inject<StackCameraController> _stackCameraController;
    core::Inject<core::PuzzleGameSaveService> _gameSaveService;

    // Template-set.
    PuzzleCollection _puzzleItems;
    PuzzleCameraController* _cameraController = nullptr;
    engine::MeshRenderer* _preview = nullptr;
    engine::MeshRenderer* _previewBackground = nullptr;
    engine::MeshRenderer* _previewOutline = nullptr;
    float _showDelay = 0.5f;
    float _randomPositionMoveDuration = 0.7f;
    float _bufferMoveDuration = 0.7f;
    float _placeMoveDuration = 0.4f;

    PuzzleModel* _puzzleModel = nullptr;
    PuzzleGameLogic _gameLogic;
    PuzzlePositionController _puzzlePositionController;
    engine::Sprite* _puzzleSprite = nullptr;
    std::unique_ptr<content::Disposer> _spriteDisposer;
    std::unique_ptr<content::Disposer> _cameraRegistrateDisposer;
    IPuzzleSidePanel* _puzzleScreen = nullptr;
    bool _sidePanelChosen = false;
    IPuzzleSceneServices* _services = nullptr;
    bool _playAnimation = false;

    // Names the puzzle on the board; a late end of an animation of an earlier one sees another.
    std::uint64_t _puzzleSerial = 0;
    // Cancels the waiting picture of a Show that a later Show replaced.
    std::unique_ptr<engine::CancellationTokenSource> _showCancellation;
    bool _showPending = false;
    // Cancels the scatter, the single moves and the completion when the board is cleaned up.
    std::unique_ptr<engine::CancellationTokenSource> _boardCancellation;
    // The piece whose board drag is running; only its events move it.
    PuzzleItemViewModel* _dragPiece = nullptr;
    bool _completionStarted = false;
    bool _completionShown = false;
    bool _saveDue = false;
    PuzzleTimer _timer;
    bool _applicationPaused = false;
    bool _boardPictureShown = true;
    bool _rotationMode = false;
    double _lastSaveTime = -1.0e9;
    engine::Subscription _piecesCreated = 0;
};

}  // namespace tessera::puzzle
