/*
 * Runs one puzzle on the board from opening to completion. Show waits for the picture, rebuilds
 * the board and then either restores a saved record or deals and scatters new pieces. Drags and
 * panel drops lead through TryPlace to the placed count, and CheckFinish starts the completion
 * once. Changes only mark a save as due, and Update writes it later. Background tasks outlive the
 * call that started them, so each holds the board's token or serial number, and CleanUp
 * invalidates both before it hands pieces back.
 */
#include "puzzle/board/PuzzleScene.h"

#include <algorithm>
#include <exception>
#include <glm/common.hpp>
#include <string>
#include <unordered_set>
#include <utility>

#include "core/async/ExecuteUtils.h"
#include "core/views/ViewType.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/runtime/EnumDescription.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "puzzle/board/PuzzleBestTimes.h"

namespace tessera::puzzle {

using core::PuzzleItemState;
using core::PuzzleItemStateCondition;
using engine::Vector2;
using engine::Vector3;

namespace {

const int BaseMapId = engine::Shader::PropertyToId("_BaseMap");

std::string Describe(const PuzzleStructItem& item) {
    return "cell (" + std::to_string(item.Position.x) + ", " + std::to_string(item.Position.y) + ") shape " +
           item.PuzzleKey.ToString();
}

// A condition read from a record can be a number outside the enumeration. Restore's switch has no
// default branch, so such a value would leave the piece neither in the panel, nor loose, nor
// placed.
bool IsCondition(PuzzleItemStateCondition condition) {
    return condition == PuzzleItemStateCondition::Buffer || condition == PuzzleItemStateCondition::OnScene ||
           condition == PuzzleItemStateCondition::Placed;
}

}  // namespace

void PuzzleScene::DeclareFields(engine::FieldList<PuzzleScene>& fields) {
    fields.Add("_puzzleItems", &PuzzleScene::_puzzleItems)
        .Add("_cameraController", &PuzzleScene::_cameraController)
        .Add("_preview", &PuzzleScene::_preview)
        .Add("_previewBackground", &PuzzleScene::_previewBackground)
        .Add("_previewOutline", &PuzzleScene::_previewOutline)
        .Add("_showDelay", &PuzzleScene::_showDelay)
        .Add("_randomPositionMoveDuration", &PuzzleScene::_randomPositionMoveDuration)
        .Add("_bufferMoveDuration", &PuzzleScene::_bufferMoveDuration)
        .Add("_placeMoveDuration", &PuzzleScene::_placeMoveDuration);
}

namespace {
// Shared by all scenes and read once in Created, so SetScreenType has to be called before the
// scene object is created.
const core::ViewType* g_screenType = nullptr;
}  // namespace

void PuzzleScene::SetScreenType(const core::ViewType& type) {
    g_screenType = &type;
}

void PuzzleScene::Created() {
    DefaultScreenType = g_screenType;
    core::SceneViewModel::Created();
    // The preview's background and outline are not required; SetPreviewSize tests each of them.
    if (_cameraController == nullptr || _puzzleItems.Root() == nullptr || _preview == nullptr) {
        throw engine::MissingObjectError("PuzzleScene::Created(): " + Object().Name +
                                         " needs its camera controller, piece container and preview");
    }
    // Set before the first piece is added: these hooks give each piece its pointer handlers and
    // take them away again.
    _puzzleItems.OnCreate = [this](PuzzleItemViewModel* piece) { OnPuzzleItemCreate(piece); };
    _puzzleItems.OnDestroy = [this](PuzzleItemViewModel* piece) { OnPuzzleItemDestroy(piece); };
}

void PuzzleScene::Initialize() {
    // The cell size has to be known before Show calls SetPuzzle, which computes the board's world
    // size from it.
    if (_puzzleItemService) {
        _puzzlePositionController.Init(_puzzleItemService->PuzzleCeilWordSize2());
    }
    _cameraController->Init(this);
}

engine::Transform& PuzzleScene::PieceContainer() const {
    return *_puzzleItems.Root();
}

float PuzzleScene::SidePanelViewportWidth() const {
    // Without a panel the camera may use the full width of the screen.
    return _puzzleScreen != nullptr ? _puzzleScreen->GetSidePanelViewportWight() : 0.0f;
}

engine::Task<> PuzzleScene::Show(PuzzleModel& puzzleModel) {
    // The latest Show wins: an earlier one still waiting for its picture is cancelled.
    if (_showCancellation) {
        _showCancellation->Cancel();
    }
    _showCancellation = std::make_unique<engine::CancellationTokenSource>();
    const engine::CancellationToken showToken = _showCancellation->Token();
    // From here until the picture arrives the model is already the new one while the pieces on the
    // board are still the old ones. The pending flag keeps Save from writing the old pieces under
    // the new key and stops the clock meanwhile.
    _puzzleModel = &puzzleModel;
    _showPending = true;
    try {
        content::LevelImageController::Image image =
            co_await _levelImageController->GetImage(puzzleModel.LevelModel(), showToken, true);
        // The picture may arrive although a later Show has cancelled this one. Without this test
        // the earlier puzzle would replace the later one.
        showToken.ThrowIfCancellationRequested();
        _showPending = false;

        core::SceneViewModel::Show();  // hides the board first when it is current: CleanUp runs
        // Picture and disposer are stored only after the base Show, because the CleanUp it can
        // trigger disposes the stored picture and would drop the new one.
        _puzzleSprite = image.first;
        _spriteDisposer = std::move(image.second);
        // Each board gets a number of its own, which tasks and callbacks compare with the current
        // one before they touch shared state.
        ++_puzzleSerial;
        // The previous source is spent once CleanUp has cancelled it, so the new board needs a
        // fresh one.
        _boardCancellation = std::make_unique<engine::CancellationTokenSource>();
        _completionStarted = false;
        _completionShown = false;
        _saveDue = false;
        if (!_cameraRegistrateDisposer && _stackCameraController) {
            _cameraRegistrateDisposer = _stackCameraController->Registrate(_cameraController->Camera(), 0);
        }
        const core::PuzzleState* saved = _puzzleSaveService ? _puzzleSaveService->Find(puzzleModel) : nullptr;
        // The saved structure replaces the model's, so the cells named by the saved pieces can be
        // matched. This must come before SetPuzzle, which reads the grid size from the structure.
        if (saved != nullptr && saved->PuzzleStructItem && saved->PuzzleStructItem->ItemPresets) {
            puzzleModel.Struct = *saved->PuzzleStructItem;
        }
        Drag = false;
        _dragPiece = nullptr;
        PieceContainer().Object().SetActive(false);
        _preview->Object().SetActive(false);
        if (!_sidePanelChosen && ScreenManager() != nullptr) {
            // The cast gives null when the default screen is no side panel. The board then works
            // without one and keeps the waiting pieces loose on the board.
            _puzzleScreen = dynamic_cast<IPuzzleSidePanel*>(&ScreenManager()->DefaultScreen());
        }
        if (_puzzleScreen != nullptr) {
            _puzzleScreen->SetNextButton(false);
        }
        if (_gameSaveService) {
            _boardPictureShown = _gameSaveService->GameOptions().Data().ShowsBoardPicture();
        }
        _preview->Object().SetActive(_boardPictureShown);
        _preview->Material().SetTexture(BaseMapId,
                                        _puzzleSprite != nullptr ? _puzzleSprite->GetTexture() : nullptr);
        PieceContainer().Object().SetActive(true);
        // The order matters: the world size computed here frames the camera in the next step, and
        // the framed camera is needed by Restore to see which pieces are in view and by the
        // scatter to know how far pieces may go.
        _puzzlePositionController.SetPuzzle(&puzzleModel);
        SetupCamera();
        _puzzleItems.Clear();
        // The count starts at zero here, and Restore adds each placed piece to it again.
        _gameLogic.StartRound(&puzzleModel);
        UpdateBounds();
        _applicationPaused = false;
        // Only the starting value: Restore turns the mode on as well when it meets a saved piece
        // that is turned.
        _rotationMode = _gameSaveService && _gameSaveService->GameOptions().Data().Rotation;
        _timer.Start(saved != nullptr ? saved->PlayTime : std::nullopt,
                     _gameSaveService && _gameSaveService->GameOptions().Data().Timer);
        if (saved != nullptr) {
            // Copied: the record is replaced by the next save, which the restore may cause.
            const core::PuzzleState record = *saved;
            Restore(record, puzzleModel);
        } else {
            // New pieces are built in their solved places and turned there. The scatter then runs
            // in the background, so Show completes while the pieces are still moving.
            CreatePuzzleItems(puzzleModel);
            DealTurns();
            ScatterPuzzle(_puzzleSerial, _boardCancellation->Token()).Detach();
        }
    } catch (const engine::OperationCanceledError&) {
        // When a later Show has put another model in place, the pending flag belongs to that Show
        // and has to stay set.
        if (_puzzleModel == &puzzleModel && showToken.IsCancellationRequested()) {
            _showPending = false;
        }
        co_return;
    } catch (...) {
        // Logged once by whoever started the Show without waiting for it.
        _showPending = false;
        throw;
    }
}

void PuzzleScene::SetBoardPictureShown(bool shown) {
    // Without a picture on the board only the flag changes. The next Show reads the game options
    // again if there is a save service, and otherwise goes by this flag.
    _boardPictureShown = shown;
    if (_puzzleSprite != nullptr) {
        _preview->Object().SetActive(shown);
    }
}

void PuzzleScene::SetupCamera() {
    // The fallback of 2 units equals the distance between cell centres that the position
    // controller lays out.
    const Vector3 cell = _puzzleItemService ? _puzzleItemService->PuzzleCeilWordSize3() : Vector3(2.0f);
    _cameraController->SetViewportSize(_puzzlePositionController.PuzzleWorldSize(), {cell.x, cell.y},
                                       SidePanelViewportWidth());
}

void PuzzleScene::UpdateBounds() {
    const Vector2 world = _puzzlePositionController.PuzzleWorldSize();
    // Half the world size is used as the scale: a board of 8 by 6 units scales the preview to 4 by
    // 3.
    SetPreviewSize({world.x / 2.0f, world.y / 2.0f});
}

void PuzzleScene::SetPreviewSize(Vector2 size) {
    _preview->GetTransform().SetLocalScale({size.x, size.y, 0.0f});
    if (_previewOutline != nullptr) {
        // A fixed 0.05 of scale is added on each axis, whatever the size of the board.
        _previewOutline->GetTransform().SetLocalScale({size.x + 0.05f, size.y + 0.05f, 0.0f});
    }
    if (_previewBackground != nullptr) {
        _previewBackground->GetTransform().SetLocalScale({size.x, size.y, 0.0f});
    }
}

PuzzleItemViewModel& PuzzleScene::AddPiece(const PuzzleStructItem& item, const PuzzleModel& puzzleModel) {
    // The grid size in cells goes into the model, where the piece's material turns it into the
    // share of the picture to show. The picture must already be stored in _puzzleSprite, because
    // the binding made by Add reads it at once.
    const Vector2 size(static_cast<float>(puzzleModel.Struct.Size.x),
                       static_cast<float>(puzzleModel.Struct.Size.y));
    return *_puzzleItems.Add(std::make_unique<PuzzleItemModel>(item, size, _puzzleSprite));
}

void PuzzleScene::CreatePuzzleItems(PuzzleModel& puzzleModel) {
    if (puzzleModel.Struct.ItemPresets) {
        for (const PuzzleStructItem& item : *puzzleModel.Struct.ItemPresets) {
            PuzzleItemViewModel& piece = AddPiece(item, puzzleModel);
            // The solved layout is the starting point from which the scatter moves each piece.
            // OnPlace stays false, so none of them counts as placed.
            piece.GetTransform().SetLocalPosition(_puzzlePositionController.GetPuzzleItemPosition(item));
            piece.OnPlace = false;
            piece.ToScene();
        }
    }
    UpdateRenderOrder();
}

// A damaged record must neither stop the restore half way (the next save would store a partial
// board) nor count a piece twice: states naming no cell of the structure, a cell twice, or no
// known condition are dropped with a log line, and cells without a valid state wait in the panel.
std::vector<PuzzleItemState> PuzzleScene::ValidStates(const core::PuzzleState& saved,
                                                      const PuzzleModel& puzzleModel) const {
    std::vector<PuzzleItemState> valid;
    // A cell is entered only after its state has passed the other two tests. A state with an
    // unknown condition therefore does not block a later valid state of the same cell.
    std::unordered_set<PuzzleStructItem> seen;
    // The caller has already made sure that the preset list is there.
    const auto& cells = *puzzleModel.Struct.ItemPresets;
    if (!saved.ItemStates) {
        engine::Log::Warning("PuzzleScene::Restore(): the saved record of " + puzzleModel.LevelModel().Id() +
                             " has no piece list; every piece waits in the panel");
    } else {
        for (const PuzzleItemState& state : *saved.ItemStates) {
            if (std::find(cells.begin(), cells.end(), state.Key) == cells.end()) {
                engine::Log::Warning(
                    "PuzzleScene::Restore(): dropped a saved piece of no cell of the puzzle: " +
                    Describe(state.Key));
            } else if (!IsCondition(state.Condition)) {
                engine::Log::Warning("PuzzleScene::Restore(): dropped a saved piece with condition " +
                                     std::to_string(static_cast<int>(state.Condition)) + ": " +
                                     Describe(state.Key));
            } else if (!seen.insert(state.Key).second) {
                engine::Log::Warning("PuzzleScene::Restore(): dropped a second saved state of " +
                                     Describe(state.Key));
            } else {
                valid.push_back(state);
            }
        }
    }
    // Fills the gaps: with 12 cells and 10 valid states, 2 more are appended here. Restore thus
    // gets a state for each cell, and the board is never short of a piece that it needs to be
    // finished.
    for (const PuzzleStructItem& cell : cells) {
        if (!seen.contains(cell)) {
            valid.push_back({cell, Vector3(0.0f), PuzzleItemStateCondition::Buffer, 0});
        }
    }
    return valid;
}

void PuzzleScene::Restore(const core::PuzzleState& saved, PuzzleModel& puzzleModel) {
    if (!puzzleModel.Struct.ItemPresets) {
        return;
    }
    for (const PuzzleItemState& state : ValidStates(saved, puzzleModel)) {
        PuzzleItemViewModel& piece = AddPiece(state.Key, puzzleModel);
        engine::Transform& transform = piece.GetTransform();
        transform.SetLocalPosition(state.Position);
        transform.SetLocalScale(Vector3(1.0f));
        // Sibling order is what UpdateRenderOrder turns into depth, so the saved index brings back
        // which loose piece lies over which.
        transform.SetSiblingIndex(state.Index);
        piece.OnPlace = false;
        piece.InBuffer = false;
        PuzzleItemStateCondition condition = state.Condition;
        // A placed piece always lies the right way; a turned one keeps the board in rotation mode.
        if (condition != PuzzleItemStateCondition::Placed && state.Turn.value_or(0) % 4 != 0) {
            // A value is certain to be present, since a missing turn counts as 0 in the test
            // above. A saved turn of 4 is a full circle and counts as unturned too.
            piece.SetTurn(*state.Turn);
            _rotationMode = true;
        }
        if (condition == PuzzleItemStateCondition::OnScene && _puzzleScreen != nullptr) {
            const Vector3 viewport = _cameraController->Camera().WorldToViewportPoint(transform.Position());
            // The window may have had another shape when the record was saved. A loose piece that
            // would now lie out of sight goes to the panel, where the player can reach it.
            if (!_puzzleScreen->InScreenSpace(Vector2(viewport))) {
                condition = PuzzleItemStateCondition::Buffer;
            }
        }
        switch (condition) {
            case PuzzleItemStateCondition::Buffer:
                // Covers both the pieces saved in the panel and the loose ones redirected just
                // above.
                ToBuffer(piece);
                break;
            case PuzzleItemStateCondition::OnScene:
                piece.OnPlace = false;
                piece.ToScene();
                if (_puzzleScreen != nullptr) {
                    const Vector3 viewport =
                        _cameraController->Camera().WorldToViewportPoint(transform.Position());
                    // A loose piece that is in view can still lie where the panel now stands, so
                    // it is offered to the panel as well.
                    _puzzleScreen->TryAddToBuffer(piece, Vector2(viewport));
                }
                break;
            case PuzzleItemStateCondition::Placed:
                piece.OnPlace = true;
                piece.ToScene();
                // Counted directly, because a restored piece does not pass through TryPlace.
                _gameLogic.PlacePuzzle();
                break;
        }
    }
    UpdateRenderOrder();
    // A record whose pieces were all placed (a crash during the completion) finishes the level.
    CheckFinish();
}

void PuzzleScene::ToBuffer(PuzzleItemViewModel& piece) {
    if (_puzzleScreen != nullptr) {
        _puzzleScreen->AddPuzzleToBuffer(piece, true);
        piece.ToScreen();
        return;
    }
    // With no panel to wait in, the piece becomes an ordinary loose piece at a random point in
    // view.
    piece.GetTransform().SetLocalPosition(RandomBoardPoint());
    piece.ToScene();
}

Vector3 PuzzleScene::RandomBoardPoint() const {
    const Vector2 cell = _puzzlePositionController.ItemSize();
    const Vector2 extent = _cameraController->Size() / 2.0f;
    // Half a cell is taken off so that a whole piece fits inside the view: a view of 10 by 6 with
    // cells of 2 gives x from -4 to 4 and y from -2 to 2. A view smaller than a cell gives 0
    // instead of a reversed range.
    const Vector2 range = glm::max(extent - cell / 2.0f, Vector2(0.0f));
    const float x = engine::Random::Range(-range.x, range.x);
    const float y = engine::Random::Range(-range.y, range.y);
    // The view is centred on the board's rest position, which the side panel shifts left.
    const Vector3 centre = -_cameraController->ContentCenter();
    return {centre.x + x, y, 0.0f};
}

void PuzzleScene::UpdateRenderOrder() {
    // Counts the loose pieces only. The first gets z = -0.1, the second -0.2 and so on, and as z
    // points away from the viewer, later siblings lie in front. Placed pieces lie at 0, behind all
    // of them.
    int k = 1;
    engine::Transform& container = PieceContainer();
    for (int i = 0; i < container.ChildCount(); ++i) {
        auto* piece = container.GetChild(i)->Object().GetComponent<PuzzleItemViewModel>();
        // The walk ends at the first child without a piece view, so pieces have to stand before
        // any other child of the container.
        if (piece == nullptr) {
            break;
        }
        // Pieces in the panel keep their depth and use up no step.
        if (piece->InBuffer) {
            continue;
        }
        Vector3 position = piece->GetTransform().LocalPosition();
        if (piece->OnPlace) {
            position.z = 0.0f;
        } else {
            position.z = -0.1f * static_cast<float>(k);
            ++k;
        }
        piece->GetTransform().SetLocalPosition(position);
    }
}

engine::Task<> PuzzleScene::ScatterPuzzle(std::uint64_t puzzle, engine::CancellationToken token) {
    // Blocks drags and turns and makes Save record every piece as waiting until the flight is
    // over.
    SetPlayAnimation(true);
    const Vector2 extent = _cameraController->Size() / 2.0f;
    for (PuzzleItemViewModel* piece : _puzzleItems) {
        // Each piece flies in a task of its own. This task does not wait for them but for
        // ScatterDuration, so that duration has to cover the delay and both moves.
        SingeMove(*piece, extent, token).Detach();
    }
    // Held back so that the animation flag can be reset first, then raised again below. A
    // cancelled scatter therefore never reaches the rate prompt.
    std::exception_ptr failure;
    try {
        co_await engine::WaitSeconds(ScatterDuration());
        token.ThrowIfCancellationRequested();
    } catch (...) {
        failure = std::current_exception();
    }
    // However the scatter ends, the board is given back, but only to the puzzle it belongs to.
    if (puzzle == _puzzleSerial) {
        SetPlayAnimation(false);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    TryShowRateScreen();
}

engine::Task<> PuzzleScene::SingeMove(PuzzleItemViewModel& piece, Vector2 extent,
                                      engine::CancellationToken token) {
    co_await engine::WaitSeconds(_showDelay);
    // The token is tested after each wait, because by then the board may have been cleared and the
    // piece returned to its pool.
    token.ThrowIfCancellationRequested();
    piece.OnPlace = false;
    const Vector2 cell = _puzzlePositionController.ItemSize();
    // The same margin of half a cell as in RandomBoardPoint, here around the container's origin.
    const Vector2 range = extent - cell / 2.0f;
    const float x = engine::Random::Range(-range.x, range.x);
    const float y = engine::Random::Range(-range.y, range.y);
    const Vector3 randomPoint{x, y, 0.0f};
    engine::Transform& transform = piece.GetTransform();
    Vector3 start = transform.LocalPosition();
    co_await core::ExecuteUtils::DeltaUpdate(
        [&transform, start, randomPoint](float t) {
            transform.SetLocalPosition(glm::mix(start, randomPoint, t));
        },
        _randomPositionMoveDuration, token);
    if (_puzzleScreen == nullptr) {
        // No panel to fly to: the piece stays loose where the scatter left it.
        co_return;
    }
    start = transform.LocalPosition();
    // The flight ends beyond the right side, at twice the view's half width and level with its
    // top: a view of 10 by 6 gives (10, 3).
    const Vector3 bufferPoint{2.0f * extent.x, extent.y, 0.0f};
    co_await core::ExecuteUtils::DeltaUpdate(
        [&transform, start, bufferPoint](float t) {
            transform.SetLocalPosition(glm::mix(start, bufferPoint, t));
        },
        _bufferMoveDuration, token);
    // Last test before the hand-over: a piece of a cleared board must not enter the panel of the
    // next one.
    token.ThrowIfCancellationRequested();
    _puzzleScreen->AddPuzzleToBuffer(piece, true);
}

void PuzzleScene::TryShowRateScreen() {
    if (_services != nullptr && _services->RatePromptDue()) {
        _services->ShowRateScreen();
    }
}

void PuzzleScene::Save() {
    // While a Show is pending the pieces do not belong to the current model, and a finished puzzle
    // must not get a record again after PuzzleComplete has dropped it.
    if (_puzzleModel == nullptr || _showPending || !_puzzleSaveService || _gameLogic.IsFinish()) {
        return;
    }
    auto record = std::make_unique<core::PuzzleState>();
    record->Id = core::PuzzleSaveKey{_puzzleModel->Difficult, _puzzleModel->SaveId()};
    record->PuzzleStructItem = _puzzleModel->Struct;
    record->ItemStates.emplace();
    for (PuzzleItemViewModel* piece : _puzzleItems) {
        PuzzleItemState state;
        state.Key = piece->Model()->PuzzleStructItem();
        // During an animation the positions are only passing ones, so the pieces are recorded as
        // waiting in the panel. A crash or pause in the middle of the scatter then restores a
        // usable board.
        if (piece->InBuffer || _playAnimation) {
            state.Condition = PuzzleItemStateCondition::Buffer;
        } else if (piece->OnPlace) {
            state.Condition = PuzzleItemStateCondition::Placed;
            // The cell's own position is stored, not the current one, since the piece may still be
            // gliding into its cell.
            state.Position = _puzzlePositionController.GetPuzzleItemPosition(state.Key);
        } else {
            state.Condition = PuzzleItemStateCondition::OnScene;
            state.Position = piece->GetTransform().LocalPosition();
        }
        state.Index = piece->GetTransform().GetSiblingIndex();
        // Left out when pieces cannot turn; Restore reads a missing turn as 0.
        if (_rotationMode) {
            state.Turn = piece->Turn();
        }
        record->ItemStates->push_back(state);
    }
    record->PlayTime = _timer.Seconds();
    _puzzleSaveService->Save(std::move(record));
    // Any save, also one caused by a pause, settles the due one and starts the interval anew.
    _saveDue = false;
    _lastSaveTime = engine::Time::GameTime();
}

bool PuzzleScene::InPlay() const {
    if (_puzzleModel == nullptr || _showPending || _playAnimation || _applicationPaused ||
        _gameLogic.IsFinish()) {
        return false;
    }
    // An overlay (the rate prompt, a notice) over the board stops the clock.
    const core::ScreenManager* screens = ScreenManager();
    // The clock runs when there are no screens at all, or when the topmost one is the default
    // screen.
    return screens == nullptr || screens->TopScreens().empty() ||
           screens->TopScreens().back() == &screens->DefaultScreen();
}

void PuzzleScene::Update() {
    _timer.Tick(engine::Time::DeltaTime(), InPlay());
    TurnPieceUnderSecondaryClick();
    // A drop that changed the board is saved within a second, so a crash loses at most that.
    if (!_saveDue || _playAnimation) {
        return;
    }
    // Measured from the last save, not from the drop. After a quiet spell a drop is written on the
    // next update, while drops in quick succession share one save at the end of the interval.
    const double sinceSave = engine::Time::GameTime() - _lastSaveTime;
    if (sinceSave >= AutoSaveInterval) {
        Save();
    } else if (engine::MainLoop::HasCurrent()) {
        // A board at rest draws no frames: one must still come when the save is due.
        engine::MainLoop::Current().Pacer().RequestFrameWithin(AutoSaveInterval - sinceSave);
    }
}

void PuzzleScene::ApplicationPause(bool paused) {
    _applicationPaused = paused;
    _timer.Interrupt();
    // Reached on resuming as well as on pausing, so both write the board without waiting for the
    // interval.
    if (IsActiveAndEnabled() && !_gameLogic.IsFinish()) {
        Save();
    }
}

void PuzzleScene::ApplicationQuit() {
    // Written at once, because no later Update can be counted on to write a save that is due.
    if (IsActiveAndEnabled() && !_gameLogic.IsFinish()) {
        Save();
    }
}

void PuzzleScene::OnHide() {
    core::SceneViewModel::OnHide();
    CleanUp();
}

void PuzzleScene::CleanUp() {
    // Cancelled before the pieces go back, so that tasks waiting in the scatter or the completion
    // stop at their next token test instead of moving pooled pieces.
    if (_boardCancellation) {
        _boardCancellation->Cancel();
    }
    ++_puzzleSerial;  // nothing still running belongs to the board any more
    // Reset here because the scatter, once the serial number has changed, leaves the flag alone.
    _playAnimation = false;
    _dragPiece = nullptr;
    _saveDue = false;
    // Placing tweens hold bare pointers to piece transforms, so they have to end before the pieces
    // are cleared.
    engine::Tweens::KillAll();
    // Frees the piece materials, which point at the picture's texture, before the picture itself
    // is disposed below.
    _puzzleItems.Clear();
    if (_puzzleScreen != nullptr) {
        _puzzleScreen->CleanUp();
    }
    content::Disposer::DisposeAndNull(_spriteDisposer);
    _puzzleSprite = nullptr;
    if (_preview != nullptr && _preview->SharedMaterial() != nullptr) {
        _preview->Material().SetTexture(BaseMapId, nullptr);
    }
    // Nulled as well as disposed, which is what makes the next Show register the camera again.
    content::Disposer::DisposeAndNull(_cameraRegistrateDisposer);
}

void PuzzleScene::OnPuzzleItemCreate(PuzzleItemViewModel* piece) {
    // Piece views come from a pool and are used again. OnPuzzleItemDestroy clears these handlers,
    // as otherwise a reused piece would call them twice for one drag.
    piece->EventOnBeginDrag.Add(
        [this](PuzzleItemViewModel* p, engine::PointerEventData& e) { PuzzleItemOnEventOnBeginDrag(p, e); });
    piece->EventOnDrag.Add(
        [this](PuzzleItemViewModel* p, engine::PointerEventData& e) { PuzzleItemOnEventOnDrag(p, e); });
    piece->EventOnEndDrag.Add(
        [this](PuzzleItemViewModel* p, engine::PointerEventData& e) { PuzzleItemOnEventOnEndDrag(p, e); });
    piece->EventOnClick.Add([this](PuzzleItemViewModel* p, engine::PointerEventData&) { TurnPiece(*p); });
}

void PuzzleScene::DealTurns() {
    if (!_rotationMode) {
        return;
    }
    for (PuzzleItemViewModel* piece : _puzzleItems) {
        // SetTurn wraps the number into 0 to 3. A piece that gets 0 already lies the right way, so
        // not every piece needs turning.
        piece->SetTurn(engine::Random::Range(0, 4));
    }
}

void PuzzleScene::TurnPieceUnderSecondaryClick() {
    if (!_rotationMode || !engine::Input::HasCurrent() || !engine::EventSystem::HasCurrent()) {
        return;
    }
    const std::optional<Vector2> click = engine::Input::Current().PanButtonClick();
    if (!click) {
        return;
    }
    // Through the event system's raycast, so the interface over the board keeps the click.
    engine::PointerEventData pointer;
    pointer.Position = *click;
    std::vector<engine::RaycastResult> hits;
    engine::EventSystem::Current().RaycastAll(pointer, hits);
    // Only the first hit counts, so of several overlapping pieces just the one in front turns.
    if (!hits.empty() && hits.front().Object != nullptr) {
        if (auto* piece = hits.front().Object->GetComponent<PuzzleItemViewModel>()) {
            TurnPiece(*piece);
        }
    }
}

void PuzzleScene::TurnPiece(PuzzleItemViewModel& piece) {
    // Placed pieces, pieces in the panel and any piece while another is being dragged stay as they
    // are.
    if (!_rotationMode || _playAnimation || !piece.IsDraggable() || _dragPiece != nullptr) {
        return;
    }
    // SetTurn wraps the step from 3 back to 0. Turning does not try to place the piece: one turned
    // right above its cell snaps at its next drop.
    piece.SetTurn(piece.Turn() + 1);
    _saveDue = true;
}

void PuzzleScene::OnPuzzleItemDestroy(PuzzleItemViewModel* piece) {
    piece->EventOnBeginDrag.Clear();
    piece->EventOnDrag.Clear();
    piece->EventOnEndDrag.Clear();
    piece->EventOnClick.Clear();
    // Forgotten here, as a stale pointer would make every later drag be refused.
    if (_dragPiece == piece) {
        _dragPiece = nullptr;
    }
}

void PuzzleScene::PuzzleItemOnEventOnBeginDrag(PuzzleItemViewModel* piece, engine::PointerEventData&) {
    // While the opening animation owns the board its pieces are not the player's yet.
    if (_playAnimation || !piece->IsDraggable() || _dragPiece != nullptr) {
        return;
    }
    _dragPiece = piece;
    Drag = true;
    // As the last sibling the piece gets the most negative z in the update below and lies over the
    // other loose ones.
    piece->GetTransform().SetAsLastSibling();
    UpdateRenderOrder();
}

void PuzzleScene::PuzzleItemOnEventOnDrag(PuzzleItemViewModel* piece, engine::PointerEventData& eventData) {
    // Also covers a piece whose begin was refused, and one that was placed or moved to the panel
    // during its drag.
    if (piece != _dragPiece || !piece->IsDraggable()) {
        return;
    }
    // Each event adds its own movement to the current position, so the piece keeps the offset at
    // which it was grabbed.
    piece->GetTransform().SetLocalPosition(GetItemPosition(*piece, eventData));
}

void PuzzleScene::PuzzleItemOnEventOnEndDrag(PuzzleItemViewModel* piece,
                                             engine::PointerEventData& eventData) {
    if (piece != _dragPiece) {
        return;
    }
    _dragPiece = nullptr;
    const Vector3 viewport =
        _cameraController->Camera().ScreenToViewportPoint({eventData.Position.x, eventData.Position.y, 0.0f});
    // The panel is asked before the cell, so a drop on the panel never snaps into a cell behind
    // it. Nothing is placed on this path, hence no finish check.
    if (_puzzleScreen != nullptr && _puzzleScreen->TryAddToBuffer(*piece, Vector2(viewport))) {
        EndDrag();
        _saveDue = true;
        return;
    }
    // Takes in the movement carried by the final event as well.
    const Vector3 target = GetItemPosition(*piece, eventData);
    // Whether it snaps or not, the piece is set to the drop point next. For a placed piece the
    // tween started in here then carries it into its cell.
    TryPlace(*piece, target);
    piece->GetTransform().SetLocalPosition(target);
    EndDrag();
    _saveDue = true;
    CheckFinish();
}

Vector3 PuzzleScene::GetItemPosition(const PuzzleItemViewModel& piece,
                                     const engine::PointerEventData& eventData) const {
    // The camera's movement has z = 0, so the depth given by UpdateRenderOrder survives the drag.
    return piece.GetTransform().LocalPosition() + _cameraController->FromScreenToScene(eventData.Delta);
}

void PuzzleScene::EndDrag() {
    // Stays set for the rest of this frame and is cleared on the next one, so whoever reads it
    // within the frame can still tell that a drag has just ended.
    MovableStateChange = true;
    Drag = false;
    MovableStateFalse().Detach();
}

engine::Task<> PuzzleScene::MovableStateFalse() {
    co_await engine::NextFrame{};
    MovableStateChange = false;
}

bool PuzzleScene::TryPlace(PuzzleItemViewModel& piece, Vector3 target) {
    // A turned piece does not fit its cell until the player turns it the right way.
    if (piece.Turn() != 0) {
        return false;
    }
    Vector3 cell;
    // The depth is flattened because the distance test includes z. With cells of 2 units the reach
    // is 1.8, and the 30th loose piece lies at z = -3, so it could never snap even exactly above
    // its cell.
    if (!_puzzlePositionController.TryMagnetizationToPlace(*piece.Model(), {target.x, target.y, 0.0f},
                                                           cell)) {
        return false;
    }
    OnItemPlace(piece, cell);
    return true;
}

void PuzzleScene::OnItemPlace(PuzzleItemViewModel& piece, Vector3 position) {
    // Counted before the glide ends, so the finish check made by the caller after TryPlace already
    // includes this piece.
    _gameLogic.PlacePuzzle();
    // From now on IsDraggable is false, so the player cannot catch the piece during its glide.
    piece.OnPlace = true;
    piece.GetTransform().SetAsLastSibling();
    engine::Transform* transform = &piece.GetTransform();
    engine::Tweens::To([transform] { return transform->LocalPosition(); },
                       [transform](Vector3 p) { transform->SetLocalPosition(p); }, position,
                       _placeMoveDuration)
        .SetTarget(transform);
}

void PuzzleScene::ItemToScene(PuzzleItemViewModel& piece, Vector2 viewportPoint) {
    // Clears InBuffer first; otherwise UpdateRenderOrder below would pass over the piece and give
    // it no depth.
    piece.ToScene();
    piece.GetTransform().SetParent(&PieceContainer(), false);
    piece.GetTransform().SetLocalScale(Vector3(1.0f));
    piece.GetTransform().SetAsLastSibling();
    // Without magnetizing the piece only goes to the given point, even when that point lies over
    // its own cell.
    ItemPositionToScreen(piece, viewportPoint, false);
    UpdateRenderOrder();
}

void PuzzleScene::ItemPositionToScreen(PuzzleItemViewModel& piece, Vector2 viewportPoint, bool magnetize) {
    const Vector3 world =
        _cameraController->Camera().ViewportToWorldPoint({viewportPoint.x, viewportPoint.y, 0.0f});
    // Goes from viewport to world to the container's local space, so the result holds however far
    // the board has been panned under the camera.
    Vector3 target = PieceContainer().InverseTransformPoint({world.x, world.y, 0.0f});
    // Keeps the piece's place in the stack, as the converted point carries no useful depth.
    target.z = piece.GetTransform().LocalPosition().z;
    if (magnetize) {
        // Only a real drop may place the piece and mark a save as due.
        TryPlace(piece, target);
        _saveDue = true;
    }
    piece.GetTransform().SetLocalPosition(target);
    CheckFinish();
    piece.GetTransform().SetLocalScale(Vector3(1.0f));
}

void PuzzleScene::CheckFinish() {
    // Restore, drag ends and panel drops all come here, and the flag lets only the first finished
    // check start the completion.
    if (_gameLogic.IsFinish() && !_completionStarted && _boardCancellation) {
        _completionStarted = true;
        _saveDue = false;
        OnPuzzleComplete(_puzzleSerial, _boardCancellation->Token()).Detach();
    }
}

engine::Task<> PuzzleScene::OnPuzzleComplete(std::uint64_t puzzle, engine::CancellationToken token) {
    // Taken before the wait, since a Show during the video may already point _puzzleModel at
    // another puzzle.
    PuzzleModel& puzzleModel = *_puzzleModel;
    if (_services != nullptr) {
        co_await _services->TryShowRewardVideo(puzzleModel.Difficult, token);
        // If the board was replaced during the video, nothing below runs: no record is dropped and
        // no completion is logged or shown for it.
        token.ThrowIfCancellationRequested();
    }
    if (_puzzleSaveService) {
        _puzzleSaveService->PuzzleComplete(puzzleModel);
    }
    const std::optional<CompletionTime> time = FinishTimer();
    if (_services != nullptr) {
        _services->LogLevelComplete(puzzleModel.LevelModel().Def().Id,
                                    engine::EnumDescription<Difficult>::NameOrNumber(puzzleModel.Difficult));
        _services->ShowCompleteScreen();
        _services->ShowCompletionTime(time);
        _services->PlayCompletionSound();
    }
    puzzleModel.LevelModel().Complete();
    // Locks the pieces while the camera glides back; OnCameraReset releases them.
    SetPlayAnimation(true);
    EventPuzzleComplete.Invoke();
    // The callback carries the serial number because the glide can end after another board has
    // taken over.
    _cameraController->PlayResetCamera([this, puzzle] { OnCameraReset(puzzle); });
}

std::optional<CompletionTime> PuzzleScene::FinishTimer() {
    // No result when the timer is off or has no time, or when there is nowhere to keep best times.
    if (!_timer.Enabled() || !_timer.Seconds() || _puzzleModel == nullptr || !_gameSaveService) {
        return std::nullopt;
    }
    CompletionTime time;
    time.Seconds = *_timer.Seconds();
    PuzzleBestTimes bestTimes(_gameSaveService->BestTimes());
    const core::PuzzleSaveKey key{_puzzleModel->Difficult, _puzzleModel->SaveId()};
    // Read before the offer below, which may replace the stored best with this very time.
    time.PreviousBest = bestTimes.Best(key);
    time.NewBest = bestTimes.Offer(key, time.Seconds);
    return time;
}

void PuzzleScene::OnCameraReset(std::uint64_t puzzle) {
    // A late callback of an earlier board must neither unlock the current one nor show its next
    // button.
    if (puzzle != _puzzleSerial) {
        return;
    }
    SetPlayAnimation(false);
    _completionShown = true;
    if (_puzzleScreen != nullptr) {
        _puzzleScreen->SetNextButton(true);
    }
}

}  // namespace tessera::puzzle
