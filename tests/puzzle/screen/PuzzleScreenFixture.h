#pragma once
// The board scene with its own puzzle screen over it, as the game has them: the interface camera
// and the canvas's raycaster before the board camera's in the event system, so that scripted
// fingers reach panel slots and board pieces through the real input path. Leaving the board is
// recorded instead of opening the menus.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/render/SceneCamera.h"
#include "engine/ui/CanvasRaycasters.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransformUtility.h"
#include "puzzle/screen/IMainSceneOpener.h"
#include "puzzle/screen/PuzzleScreen.h"
#include "tests/puzzle/board/BoardSceneFixture.h"

namespace tessera::puzzle::tests {

class RecordingOpener : public IMainSceneOpener {
public:
    void ShowMainScene() override { ++Opened; }
    int Opened = 0;
};

class PuzzleScreenFixture : public BoardSceneFixture {
protected:
    static constexpr int ScreenWidth = 1280;
    static constexpr int ScreenHeight = 720;

    PuzzleScreenFixture() {
        UseStandInPanel = false;
        engine::SceneObject& cameraObject = scene.CreateObject("UiCamera");
        cameraObject.SetLayer("UI");
        uiCamera = &cameraObject.AddComponent<engine::SceneCamera>();
        uiCamera->SetCullingLayers({"UI"});
        engine::Canvas& canvas = *ui.MainCanvas();
        canvas.Object().SetLayer("UI");
        canvas.Object().AddComponent<engine::GraphicRaycaster>();
        canvas.SetWorldCamera(uiCamera);
        canvas.SetScreenSize(ScreenWidth, ScreenHeight);
        ui.Set(uiCamera, &canvas);
        canvasRaycasters = engine::AddCanvasRaycasters(events);

        puzzle.Container().Bind<IMainSceneOpener>(&opener, false);
        screen = &dynamic_cast<PuzzleScreen&>(board->ScreenManager()->DefaultScreen());
        puzzle.Container().ResolveAll(*screen);
        loop.RunFrame();
    }
    ~PuzzleScreenFixture() override { events.RemoveRaycasterSource(canvasRaycasters); }

    // Saves a board of the level with every piece placed in its cell but the last, which waits in
    // the panel: one drop from finishing.
    void SaveAllPlacedButTheLast(levels::LevelModel& played) {
        PuzzleModel probe(played, Difficult::Easy);
        PuzzlePositionController positions;
        positions.Init(puzzle.Items->PuzzleCeilWordSize2());
        positions.SetPuzzle(&probe);
        std::vector<core::PuzzleItemState> states;
        const auto& cells = *probe.Struct.ItemPresets;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const bool last = i + 1 == cells.size();
            states.push_back({cells[i], last ? engine::Vector3(0.0f) : positions.GetPuzzleItemPosition(cells[i]),
                              last ? core::PuzzleItemStateCondition::Buffer : core::PuzzleItemStateCondition::Placed,
                              static_cast<int>(i)});
        }
        SaveRecord(probe, states);
    }

    // The screen point of a slot's centre, and of a board piece's.
    engine::Vector2 ScreenOfSlot(const UiPuzzleItemViewModel& slot) const {
        return engine::RectTransformUtility::WorldToScreenPoint(&uiCamera->Camera(), slot.GetTransform().Position());
    }
    // A point over the board area, well left of the panel.
    engine::Vector2 BoardPoint() const { return {ScreenWidth * 0.4f, ScreenHeight * 0.5f}; }
    float PanelLeft() const {
        return ScreenWidth * (1.0f - screen->GetSidePanelViewportWight());
    }

    const std::vector<UiPuzzleItemViewModel*> Slots() const {
        return {screen->Puzzles().begin(), screen->Puzzles().end()};
    }
    // The height the slot asks of the panel's layout: minus the spacing once collapsed, so that
    // the next slot moves up into its place.
    static float LayoutHeight(const UiPuzzleItemViewModel& slot) {
        const auto* element = slot.Object().GetComponent<engine::LayoutElement>();
        return element != nullptr ? element->PreferredHeight().value_or(0.0f) : 0.0f;
    }
    // The slot shown at this place in the panel, from the top (the list keeps the order of adding).
    UiPuzzleItemViewModel& ShownSlot(int place) const {
        for (UiPuzzleItemViewModel* slot : screen->Puzzles()) {
            if (slot->GetTransform().GetSiblingIndex() == place) {
                return *slot;
            }
        }
        throw std::logic_error("no slot at that place");
    }
    UiPuzzleItemViewModel* SlotOf(const PuzzleItemViewModel& piece) const {
        for (UiPuzzleItemViewModel* slot : screen->Puzzles()) {
            if (slot->Model() == &piece) {
                return slot;
            }
        }
        return nullptr;
    }

    engine::SceneCamera* uiCamera = nullptr;
    engine::Subscription canvasRaycasters = 0;
    RecordingOpener opener;
    PuzzleScreen* screen = nullptr;
};

}  // namespace tessera::puzzle::tests
