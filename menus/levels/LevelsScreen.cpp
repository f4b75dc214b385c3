/*
 * Runs the levels screen: category buttons choose which levels fill the tile grid, and a click on
 * a tile opens its level. Initialize sizes the grid, binds the categories and selects the first
 * one; later selections come from category clicks and go through the same SelectCategory. Showing
 * the screen again refreshes the tiles already there. Tile clicks, category selection and the rate
 * prompt catch and log their errors, so one failure does not take the screen down. The remaining
 * buttons lead to other screens or to the other games' page.
 */
#include "menus/levels/LevelsScreen.h"

#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "core/async/WaitForUpdate.h"
#include "core/scenes/ScreenManager.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/scene/FieldList.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "menus/energy/NeedEnergyScreen.h"
#include "menus/gallery/MainGalleryScreen.h"
#include "menus/play/LevelPlayScreen.h"
#include "menus/rate/RateScreen.h"
#include "menus/settings/SettingsScreen.h"
#include "platform/analytics/Analytics.h"

namespace tessera::menus {

void LevelsScreen::DeclareFields(engine::FieldList<LevelsScreen>& fields) {
    fields.Add("_levels", &LevelsScreen::_levels)
        .Add("_categories", &LevelsScreen::_categories)
        .Add("_backButton", &LevelsScreen::_backButton)
        .Add("_settingsButton", &LevelsScreen::_settingsButton)
        .Add("_WatchAdButton", &LevelsScreen::_WatchAdButton)
        .Add("_otherGamesButton", &LevelsScreen::_otherGamesButton)
        .Add("_gridLayout", &LevelsScreen::_gridLayout)
        .Add("_levelViewport", &LevelsScreen::_levelViewport)
        .Add("_levelScreenSize", &LevelsScreen::_levelScreenSize)
        .Add("_levelScreenSpacing", &LevelsScreen::_levelScreenSpacing)
        .Add("_galleryButton", &LevelsScreen::_galleryButton);
}

void LevelsScreen::Created() {
    core::ScreenViewModel::Created();
    // Tiles come from the pool and go back to it: each is subscribed while it is in the grid.
    _levels.OnCreate = [this](LevelViewModel* tile) {
        // The subscription is kept by tile so that OnDestroy can remove it. Otherwise a tile
        // reused from the pool would carry its old handler along with the new one and react twice
        // to a click.
        _tileClicks[tile] =
            tile->EventClick.Add([this](LevelViewModel* clicked) { LevelOnEventClick(clicked).Detach(); });
    };
    _levels.OnDestroy = [this](LevelViewModel* tile) {
        if (auto it = _tileClicks.find(tile); it != _tileClicks.end()) {
            tile->EventClick.Remove(it->second);
            _tileClicks.erase(it);
        }
    };
    _categories.OnCreate = [this](CategoryViewModel* button) {
        button->EventOnClick.Add(
            [this](CategoryViewModel* clicked) { CategoryViewModelOnEventOnClick(clicked); });
    };
}

void LevelsScreen::Initialize() {
    // The layout must come first, because selecting a category passes the grid's cell size on to
    // the tiles.
    LayOutGrid();
    BindCategories();
    // Without categories nothing is selected and the grid stays empty.
    if (_categories.Count() > 0) {
        SelectCategory(_categories[0], true).Detach();
    }
}

void LevelsScreen::LayOutGrid() {
    if (_levelViewport == nullptr || _gridLayout == nullptr) {
        throw engine::MissingObjectError("LevelsScreen: the tile grid or its viewport is not set");
    }
    const engine::Vector2 v = _levelViewport->Size();
    // Spacing and cell size are fractions of the viewport, taken per axis, so the grid keeps its
    // proportions on any screen size.
    const engine::Vector2 spacing{_levelScreenSpacing.x * v.x, _levelScreenSpacing.y * v.y};
    _gridLayout->SetSpacing(spacing);
    _gridLayout->SetCellSize({_levelScreenSize.x * v.x, _levelScreenSize.y * v.y});
    engine::RectOffset padding;
    // Padding is the spacing cut to whole units: a viewport 1010 wide with a spacing fraction of
    // 0.025 gives a spacing of 25.25 and a left and right padding of 25.
    padding.Left = padding.Right = std::trunc(spacing.x);
    padding.Top = padding.Bottom = std::trunc(spacing.y);
    _gridLayout->SetPadding(padding);
}

void LevelsScreen::BindCategories() {
    _categories.Bind(_levelService->CategoryModels());
}

void LevelsScreen::OnShow() {
    TryShowRateScreen();
    // The first showing leaves the drawing to the binding that Initialize starts, which refreshes
    // each tile as it goes. Later showings redraw the tiles so that levels passed or unlocked
    // meanwhile look right.
    if (_notFirstShowing) {
        for (LevelViewModel* tile : _levels) {
            tile->UpdateDynamic();
        }
    }
    _notFirstShowing = true;
}

void LevelsScreen::Activated() {
    core::ScreenViewModel::Activated();
    // Pairs each button with its handler; a button that is not set is skipped below. The lambda
    // copies the handler, since this table is gone once the method returns.
    const std::pair<engine::Button*, void (LevelsScreen::*)()> handlers[] = {
        {_backButton, &LevelsScreen::GoBack},
        {_settingsButton, &LevelsScreen::ToSettings},
        {_WatchAdButton, &LevelsScreen::ShowWatchAdd},
        {_otherGamesButton, &LevelsScreen::OtherGame},
        {_galleryButton, &LevelsScreen::ToGallery},
    };
    for (const auto& [button, handler] : handlers) {
        if (button != nullptr) {
            _buttonClicks.Connect(button->EventClick, [this, handler] { (this->*handler)(); });
        }
    }
    // Without a page to go to, the other games' button is not offered.
    if (_otherGamesButton != nullptr) {
        _otherGamesButton->Object().SetActive(_storeLinks && _storeLinks->OtherGamesLink().has_value());
    }
}

void LevelsScreen::Deactivated() {
    // Undoes the connections made in Activated, so that activating the screen again does not run a
    // handler twice per click.
    _buttonClicks.DisconnectAll();
    core::ScreenViewModel::Deactivated();
}

void LevelsScreen::GoBack() {
    if (ScreenManager != nullptr) {
        ScreenManager->GoBack();
    }
}

void LevelsScreen::ToGallery() {
    platform::Analytics::LogEvent("ShowGallery");
    if (ScreenManager != nullptr) {
        ScreenManager->ShowAtTop<MainGalleryScreen>();
    }
}

bool LevelsScreen::OnBackPressed() {
    GoBack();
    // The back press counts as handled even when there is no screen manager and GoBack does
    // nothing.
    return true;
}

void LevelsScreen::ToSettings() {
    if (ScreenManager != nullptr) {
        ScreenManager->ShowOverlay<SettingsScreen>();
    }
}

void LevelsScreen::ShowWatchAdd() {
    if (ScreenManager != nullptr) {
        ScreenManager->GetScreen<NeedEnergyScreen>().Show(false);
    }
}

void LevelsScreen::OtherGame() {
    // The links log a page that can't be opened.
    if (_storeLinks) {
        _storeLinks->OpenOtherGames();
    }
}

void LevelsScreen::TryShowRateScreen() {
    // The checks run from left to right, so the services are known to be there before PromptDue is
    // asked whether a prompt is due.
    if (!_levelService || !_rateService || ScreenManager == nullptr ||
        !_rateService->PromptDue(_levelService->AnyLevelPassedInSession())) {
        return;
    }
    try {
        ScreenManager->ShowOverlay<RateScreen>();
    } catch (const std::exception& error) {
        // The levels screen is being shown: a prompt that can't come up must not stop that.
        engine::Log::Error(std::string("LevelsScreen::TryShowRateScreen(): ") + error.what());
    }
}

void LevelsScreen::CategoryViewModelOnEventOnClick(CategoryViewModel* category) {
    SelectCategory(category, false).Detach();
}

engine::Task<> LevelsScreen::SelectCategory(CategoryViewModel* category, bool firstTime) {
    try {
        if (_current != nullptr) {
            // The old button is unmarked before the new one is marked. In this order, clicking the
            // category that is already selected leaves it marked.
            _current->Unselect();
        }
        _current = category;
        _current->Select();
        // The first selection marks its button at once but waits for the next update before it
        // starts filling the grid; a click binds straight away.
        if (firstTime) {
            co_await core::WaitForUpdate::Instance;
        }
        // Not awaited, so this method ends while tiles may still be on their way. Binding cancels
        // the one before it, so switching categories quickly does not mix their levels.
        _levels.BindAsync(category->Category().Levels, _gridLayout->CellSize()).Detach();
    } catch (const std::exception& error) {
        // Only this selection ends; the screen stays usable.
        engine::Log::Error(std::string("LevelsScreen::SelectCategory(): ") + error.what());
    }
}

engine::Task<> LevelsScreen::LevelOnEventClick(LevelViewModel* tile) {
    // A second tile clicked in the same frame is ignored, so two clicks at once open one level.
    if (_ShowInThisFrame) {
        co_return;
    }
    _ShowInThisFrame = true;
    try {
        if (ScreenManager == nullptr) {
            // Thrown to reach the handler below, which logs it; the guard is then released in the
            // same way as after a successful opening.
            throw engine::MissingObjectError("the levels screen has no screen manager");
        }
        ScreenManager->GetScreen<LevelPlayScreen>().Show(tile->Level());
    } catch (const std::exception& error) {
        // The guard is cleared below all the same, or no tile could ever be opened again.
        engine::Log::Error(std::string("LevelsScreen::LevelOnEventClick(): ") + error.what());
    }
    // The guard is held until the next update and not cleared right after Show, or a second click
    // in this frame would still get through.
    co_await core::WaitForUpdate::Instance;
    _ShowInThisFrame = false;
}

}  // namespace tessera::menus
