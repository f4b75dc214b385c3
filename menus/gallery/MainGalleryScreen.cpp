/*
 * Fills a row with one tile for each level of every category and opens the detail view of a passed
 * one. Initialize turns a share of the canvas into _itemSize, which both the binding in OnShow and
 * OnLevelCreate use, so it has to run before tiles are made. The tile collection calls back
 * through the hooks set in Created, which connect each tile's click and disconnect it again. A
 * click ends in LevelOnEventClick, which hands the level to GalleryScreen.
 */
#include "menus/gallery/MainGalleryScreen.h"

#include <cmath>
#include <exception>
#include <string>

#include "core/localization/LocalizeFormatText.h"
#include "core/scenes/ScreenManager.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/BoxLayoutGroup.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "menus/credits/CreditsScreen.h"
#include "menus/gallery/GalleryScreen.h"
#include "platform/analytics/Analytics.h"

namespace tessera::menus {

void MainGalleryScreen::LevelCollection::DeclareFields(engine::FieldList<LevelCollection>& fields) {
    fields.Include<LevelCollectionOf<MainGalleryLevel>>();
}

void MainGalleryScreen::DeclareFields(engine::FieldList<MainGalleryScreen>& fields) {
    fields.Add("_levels", &MainGalleryScreen::_levels)
        .Add("_backButton", &MainGalleryScreen::_backButton)
        .Add("_creditsButton", &MainGalleryScreen::_creditsButton)
        .Add("_levelScreenSize", &MainGalleryScreen::_levelScreenSize)
        .Add("_spacing", &MainGalleryScreen::_spacing)
        .Add("_layoutGroup", &MainGalleryScreen::_layoutGroup)
        .Add("_hint", &MainGalleryScreen::_hint)
        .Add("_progress", &MainGalleryScreen::_progress);
}

void MainGalleryScreen::Created() {
    core::ScreenViewModel::Created();
    // The hooks have to be in place before OnShow binds levels, or new tiles would get neither
    // their size nor their click handler.
    _levels.OnCreate = [this](MainGalleryLevel* tile) { OnLevelCreate(tile); };
    _levels.OnDestroy = [this](MainGalleryLevel* tile) { OnLevelDestroy(tile); };
}

void MainGalleryScreen::Initialize() {
    const engine::RectTransform* canvas = _uiService ? _uiService->MainCanvasRectangle() : nullptr;
    if (canvas == nullptr) {
        throw engine::MissingObjectError("MainGalleryScreen::Initialize(): the main canvas is not set up");
    }
    const engine::Vector2 size = canvas->Size();
    // The tile size is a fraction of the canvas on each axis: shares of 0.25 and 0.5 on a 1920 x
    // 1080 canvas give 480 x 540.
    _itemSize = {_levelScreenSize.x * size.x, _levelScreenSize.y * size.y};
}

void MainGalleryScreen::FirstFrame() {
    if (_layoutGroup == nullptr) {
        return;
    }
    // The gap is a share of the screen's own width, so the row keeps its proportions on other
    // sizes. With a width of 1920 and a share of 0.02 the spacing is 38.4, and the side padding is
    // cut to 38.
    const float spacing = GetComponent<engine::RectTransform>()->Width() * _spacing;
    _layoutGroup->SetSpacing(spacing);
    engine::RectOffset padding = _layoutGroup->Padding();
    padding.Left = padding.Right = std::trunc(spacing);
    padding.Top = padding.Bottom = 0.0f;
    _layoutGroup->SetPadding(padding);
}

std::vector<levels::LevelModel*> MainGalleryScreen::GalleryLevels() const {
    std::vector<levels::LevelModel*> all;
    if (!_levelService) {
        return all;
    }
    for (levels::CategoryModel* category : _levelService->CategoryModels()) {
        // Levels not yet passed are included too: their tiles show as locked, and ShowProgress
        // needs them for the total.
        all.insert(all.end(), category->Levels.begin(), category->Levels.end());
    }
    return all;
}

void MainGalleryScreen::OnShow() {
    const std::vector<levels::LevelModel*> levels = GalleryLevels();
    // Progress is counted anew on each call, so levels finished since the last one are included.
    // The tiles are bound without waiting for them.
    ShowProgress(levels);
    _levels.BindAsync(levels, _itemSize).Detach();
}

void MainGalleryScreen::ShowProgress(const std::vector<levels::LevelModel*>& levels) {
    int passed = 0;
    for (const levels::LevelModel* level : levels) {
        passed += level->IsPassed() ? 1 : 0;
    }
    if (_hint != nullptr) {
        // The hint is for a player with nothing to look at yet, so one passed level is enough to
        // hide it. An empty list also shows it, with a progress of 0 of 0.
        _hint->SetActive(passed == 0);
    }
    if (_progress != nullptr) {
        _progress->SetArguments({std::to_string(passed), std::to_string(levels.size())});
    }
}

void MainGalleryScreen::OnLevelCreate(MainGalleryLevel* tile) {
    // The value returned by Add is kept per tile because Remove needs it later. A second call for
    // the same tile without OnLevelDestroy between them would overwrite it and leave the first
    // handler connected.
    _tileClicks[tile] = tile->EventClick.Add([this](LevelViewModel* clicked) { LevelOnEventClick(clicked); });
    if (auto* rect = tile->GetComponent<engine::RectTransform>()) {
        rect->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, _itemSize.x);
        rect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, _itemSize.y);
    }
}

void MainGalleryScreen::OnLevelDestroy(MainGalleryLevel* tile) {
    // A tile without an entry is ignored. The tile must still be alive here, since its event is
    // used to remove the handler.
    if (auto it = _tileClicks.find(tile); it != _tileClicks.end()) {
        tile->EventClick.Remove(it->second);
        _tileClicks.erase(it);
    }
}

void MainGalleryScreen::LevelOnEventClick(LevelViewModel* tile) {
    levels::LevelModel& level = tile->Level();
    // The rule is checked here as well as in the tile's look, so a click that still arrives for
    // another level opens nothing.
    if (level.IsLock() || !level.IsPassed()) {
        return;
    }
    try {
        if (ScreenManager == nullptr) {
            // Throwing inside the try sends a missing manager down the same path as a failure in
            // the detail view: it is logged and the gallery stays usable.
            throw engine::MissingObjectError("the gallery has no screen manager");
        }
        ScreenManager->GetScreen<GalleryScreen>().Show(level);
        // The event follows Show, so an opening that threw is not counted as a view.
        platform::Analytics::LogEvent("WatchDetailed", {{"Level", level.Def().Id}});
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("MainGalleryScreen::LevelOnEventClick(): ") + error.what());
    }
}

void MainGalleryScreen::Activated() {
    core::ScreenViewModel::Activated();
    if (_backButton != nullptr) {
        _buttons.Connect(_backButton->EventClick, [this] { GoBack(); });
    }
    if (_creditsButton != nullptr) {
        _buttons.Connect(_creditsButton->EventClick, [this] { ToCredits(); });
    }
}

void MainGalleryScreen::Deactivated() {
    // This pairs with the connections made in Activated; without it each return to the gallery
    // would add another handler to both buttons.
    _buttons.DisconnectAll();
    core::ScreenViewModel::Deactivated();
}

void MainGalleryScreen::GoBack() {
    if (ScreenManager != nullptr) {
        ScreenManager->GoBack();
    }
}

bool MainGalleryScreen::OnBackPressed() {
    // The back key takes the same route as the back button, and the result is true even when there
    // is no manager to go back with.
    GoBack();
    return true;
}

void MainGalleryScreen::ToCredits() {
    if (ScreenManager != nullptr) {
        ScreenManager->GetScreen<CreditsScreen>().Show();
    }
}

}  // namespace tessera::menus
