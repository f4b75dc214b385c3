#pragma once
// The whole board scene from its template on the real loop: the scene manager over a main canvas,
// saved puzzles in a scratch preference store, level pictures through the real sprite cache and
// fetcher from a storage served from memory, camera stacking, and the board camera's collider
// raycaster in the event system. The side panel is a stand-in until the puzzle screen has one:
// it keeps the pieces it is given under a panel object, in the order they came.
#include <memory>
#include <vector>

#include "content/LevelImageController.h"
#include "content/LevelImageService.h"
#include "core/localization/UiService.h"
#include "core/save/PuzzleGameSaveService.h"
#include "core/scenes/SceneManager.h"
#include "engine/runtime/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "platform/s3/ObjectStorageConfigurator.h"
#include "puzzle/board/PuzzleSaveService.h"
#include "puzzle/board/PuzzleScene.h"
#include "puzzle/board/StackCameraController.h"
#include "tests/content/TestPictures.h"
#include "tests/puzzle/board/BoardFixture.h"
#include "tests/support/ScratchDataDirectory.h"
#include "tests/support/TestLoop.h"

namespace tessera::puzzle::tests {

class StandInPanel : public IPuzzleSidePanel {
public:
    explicit StandInPanel(engine::Transform& holder) : _holder(holder) {}
    float GetSidePanelViewportWight() const override { return 0.25f; }
    bool InScreenSpace(engine::Vector2 viewportPoint) const override { return viewportPoint.x < 0.75f; }
    void AddPuzzleToBuffer(PuzzleItemViewModel& piece, bool randomPlace) override {
        piece.ToScreen();
        piece.GetTransform().SetParent(&_holder, false);
        Pieces.push_back(&piece);
        RandomPlaces.push_back(randomPlace);
    }
    bool TryAddToBuffer(PuzzleItemViewModel& piece, engine::Vector2 viewportPoint) override {
        if (InScreenSpace(viewportPoint)) {
            return false;
        }
        AddPuzzleToBuffer(piece, false);
        return true;
    }
    void SetNextButton(bool show) override { NextButton = show; }
    void CleanUp() override {
        Pieces.clear();
        RandomPlaces.clear();
    }
    // Takes the piece out again, as a drag out of the panel does.
    void Take(PuzzleItemViewModel& piece) { std::erase(Pieces, &piece); }

    std::vector<PuzzleItemViewModel*> Pieces;
    std::vector<bool> RandomPlaces;
    bool NextButton = false;

private:
    engine::Transform& _holder;
};

class BoardSceneFixture : public BoardFixture {
protected:
    BoardSceneFixture()
        : BoardFixture(false),
          storage({"tessera-content"}, [this]() -> std::unique_ptr<platform::IObjectStorageClient> {
              auto made = std::make_unique<::tessera::tests::MemoryStorageClient>();
              client = made.get();
              return made;
          }) {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        imageService.SetObjectStorage(&storage);
        imageService.SetConnectionNotifyer(&notifyer);
        pictures.SetImageService(&imageService);

        engine::SceneObject& canvasObject = scene.CreateObject("Canvas");
        canvasObject.AddComponent<engine::RectTransform>();
        ui.Set(nullptr, &canvasObject.AddComponent<engine::Canvas>());
        ui.Initialize();
        auto& container = puzzle.Container();
        container.Bind<core::UiService>(&ui, false);
        container.Bind<content::LevelImageController>(&pictures, false);
        stack = container.BindSingle<StackCameraController>().Object();
        container.BindSingle<core::PuzzleGameSaveService>();
        saves = container.BindSingle<PuzzleSaveService>().Object();
        container.Initialize<PuzzleSaveService>();
        scenes = container.BindSingle<core::SceneManager>().Object();

        board = &scenes->Get<PuzzleScene>();
        panelHolder = &scene.CreateObject("StandInPanel");
        panel = std::make_unique<StandInPanel>(panelHolder->GetTransform());
    }
    ~BoardSceneFixture() override {
        board->CleanUp();
        // A download or a cache write may still run on a worker: it uses the storage, the picture
        // service and the data directory, which go before the loop and its workers do.
        if (client != nullptr) {
            client->Hold = false;
        }
        loop.Workers().WaitIdle();
    }

    // A level of this grid at Easy whose picture is in the storage.
    levels::LevelModel& PublishedLevel(int columns, int rows) {
        def.Category = "Cats";
        def.Image = "c1";
        levels::LevelModel& model = Level(columns, rows);
        client->Put(content::LevelImageService::GetFileId(model), ::tessera::tests::MakeJpeg(64, 48));
        return model;
    }

    // Shows a new puzzle of the level and runs frames until the board is up.
    // withPanel: the stand-in panel, else none; with UseStandInPanel false, the board's own screen.
    PuzzleModel& ShowPuzzle(levels::LevelModel& model, bool withPanel = true) {
        if (UseStandInPanel) {
            board->SetSidePanel(withPanel ? panel.get() : nullptr);
        }
        models.push_back(std::make_unique<PuzzleModel>(model, Difficult::Easy));
        PuzzleModel& made = *models.back();
        showTask = board->Show(made);
        ::tessera::tests::RunUntil(loop,
                                   [&] { return board->PuzzleSprite() != nullptr || showTask.IsCompleted(); },
                                   {.MaxFrames = 100000, .WaitForWorkers = true});
        if (showTask.IsFaulted()) {
            try {
                showTask.GetResult();
            } catch (const std::exception& error) {
                ADD_FAILURE() << "Show failed: " << error.what();
            }
        }
        EXPECT_NE(board->PuzzleSprite(), nullptr) << "the picture arrived";
        return made;
    }

    // Stores a saved board for the model's level, as an earlier visit would have left it.
    void SaveRecord(PuzzleModel& model, std::vector<core::PuzzleItemState> states) {
        auto record = std::make_unique<core::PuzzleState>();
        record->Id = core::PuzzleSaveKey{model.Difficult, model.LevelModel().Def().Id};
        record->PuzzleStructItem = model.Struct;
        record->ItemStates = std::move(states);
        saves->Save(std::move(record));
    }
    // Where a piece's cell lies under the piece container.
    engine::Vector3 CellOf(const PuzzleItemViewModel& piece) const {
        return board->PositionController().GetPuzzleItemPosition(*piece.Model());
    }

    // Game seconds of frames.
    void RunSeconds(double seconds) { ::tessera::tests::RunGameSeconds(loop, seconds); }

    std::vector<PuzzleItemViewModel*> Pieces() const {
        return {board->PuzzleItems().begin(), board->PuzzleItems().end()};
    }
    engine::Vector2 ScreenOf(const PuzzleItemViewModel& piece) const {
        return engine::Vector2(
            board->CameraController().Camera().WorldToScreenPoint(piece.GetTransform().Position()));
    }

    bool UseStandInPanel = true;
    ::tessera::tests::ScratchDataDirectory data;
    // Before the storage, whose factory sets it.
    ::tessera::tests::MemoryStorageClient* client = nullptr;
    platform::ObjectStorageConfigurator storage;
    ::tessera::tests::CountingNotifyer notifyer;
    content::LevelImageService imageService;
    content::LevelImageController pictures;
    core::UiService ui;
    StackCameraController* stack = nullptr;
    PuzzleSaveService* saves = nullptr;
    core::SceneManager* scenes = nullptr;
    PuzzleScene* board = nullptr;
    engine::SceneObject* panelHolder = nullptr;
    std::unique_ptr<StandInPanel> panel;
    std::vector<std::unique_ptr<PuzzleModel>> models;
    engine::Task<> showTask;
};

}  // namespace tessera::puzzle::tests
