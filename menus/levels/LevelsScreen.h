#pragma once
// The screen for choosing a picture: category buttons over a scrolling grid of level tiles for
// the selected category. On its first display the first category is selected and its tiles are
// built from the next frame on, once the freshly made screen has its layout; coming back to the
// screen refreshes every tile (locks, check marks, pictures). A tile click asks for the level to
// be opened in the level play overlay, at most once per frame. The header's buttons open the
// settings, the energy screen (the button shows the energy) and the store page of the maker's
// other games (hidden while the build has no such link). Every showing offers the rating prompt
// once enough puzzles were finished in the run.
#include <unordered_map>

#include "core/di/IInitializable.h"
#include "core/di/Inject.h"
#include "core/di/InjectMembers.h"
#include "core/scenes/IShowable.h"
#include "core/scenes/ScreenViewModel.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/EventConnections.h"
#include "engine/runtime/Task.h"
#include "engine/runtime/Vector.h"
#include "engine/scene/FieldListFwd.h"
#include "levels/LevelService.h"
#include "menus/levels/CategoryCollection.h"
#include "menus/levels/LevelCollection.h"
#include "platform/links/IStoreLinks.h"
#include "services/RateService.h"

namespace tessera::engine {
class Button;
class GridLayoutGroup;
class RectTransform;
}  // namespace tessera::engine

namespace tessera::menus {

class LevelsScreen : public core::ScreenViewModel, public core::IShowable, public core::IInitializable {
    TESSERA_INJECT_MEMBERS(LevelsScreen, void, _levelService, _rateService, _storeLinks)

public:
    static void DeclareFields(engine::FieldList<LevelsScreen>& fields);

    void Initialize() override;
    void OnShow() override;

    // Selects a category button and binds its levels; the first selection waits one frame.
    engine::Task<> SelectCategory(CategoryViewModel* category, bool firstTime);
    void CategoryViewModelOnEventOnClick(CategoryViewModel* category);
    engine::Task<> LevelOnEventClick(LevelViewModel* tile);
    void GoBack();
    // Logs "ShowGallery" and opens the gallery row.
    void ToGallery();
    // Back returns to the main menu.
    bool OnBackPressed() override;
    // The settings as an overlay.
    void ToSettings();
    // The energy screen in its add-energy form.
    void ShowWatchAdd();
    // The store page of the maker's other games.
    void OtherGame();
    // The rating prompt as an overlay, when it is due.
    void TryShowRateScreen();

    // What the screen shows, for tests.
    LevelCollection& Levels() { return _levels; }
    CategoryCollection& Categories() { return _categories; }
    CategoryViewModel* Current() const { return _current; }
    engine::GridLayoutGroup* GridLayout() const { return _gridLayout; }
    bool ShowInThisFrame() const { return _ShowInThisFrame; }

protected:
    void Created() override;
    void Activated() override;
    void Deactivated() override;

private:
    void LayOutGrid();
    void BindCategories();

    core::Inject<levels::LevelService> _levelService;
    core::Inject<services::RateService> _rateService;
    core::Inject<platform::IStoreLinks> _storeLinks;
    LevelCollection _levels;
    CategoryCollection _categories;
    engine::Button* _backButton = nullptr;
    engine::Button* _settingsButton = nullptr;
    engine::Button* _WatchAdButton = nullptr;
    engine::Button* _otherGamesButton = nullptr;
    engine::GridLayoutGroup* _gridLayout = nullptr;
    engine::RectTransform* _levelViewport = nullptr;
    engine::Vector2 _levelScreenSize{0.3f, 0.4f};
    engine::Vector2 _levelScreenSpacing{0.025f, 0.04f};

    CategoryViewModel* _current = nullptr;
    bool _ShowInThisFrame = false;
    bool _notFirstShowing = false;
    std::unordered_map<LevelViewModel*, engine::Subscription> _tileClicks;
    engine::Button* _galleryButton = nullptr;
    engine::EventConnections _buttonClicks;
};

}  // namespace tessera::menus
