#pragma once
// The gallery row: one horizontal, scrolling row of tiles for every level of the game, category
// after category in design order and each category's levels in their order. Passed levels show
// their picture and open the detail view; the others show a lock. The tiles are made a few per
// frame like the levels grid's, and re-bound each time the row is shown, so passes made
// meanwhile show at once. Back returns to the levels screen; the credits button lists the
// pictures' authors and licences.
#include <unordered_map>
#include <vector>

#include "core/di/IInitializable.h"
#include "core/di/Inject.h"
#include "core/di/InjectMembers.h"
#include "core/localization/UiService.h"
#include "core/scenes/IShowable.h"
#include "core/scenes/ScreenViewModel.h"
#include "engine/runtime/EventConnections.h"
#include "engine/runtime/Vector.h"
#include "engine/scene/FieldListFwd.h"
#include "levels/LevelService.h"
#include "menus/gallery/MainGalleryLevel.h"
#include "menus/levels/LevelCollection.h"

namespace tessera::core {
class LocalizeFormatText;
}

namespace tessera::engine {
class Button;
class HorizontalLayoutGroup;
class SceneObject;
}  // namespace tessera::engine

namespace tessera::menus {

class MainGalleryScreen : public core::ScreenViewModel, public core::IShowable, public core::IInitializable {
    TESSERA_INJECT_MEMBERS(MainGalleryScreen, void, _uiService, _levelService)

public:
    // The row's tiles: the levels grid's binding, over gallery tiles.
    class LevelCollection : public LevelCollectionOf<MainGalleryLevel> {
    public:
        static void DeclareFields(engine::FieldList<LevelCollection>& fields);
    };

    static void DeclareFields(engine::FieldList<MainGalleryScreen>& fields);

    // The tile size in canvas units, from the fractions of the main canvas.
    void Initialize() override;
    // Binds the row to every level again: existing tiles are refreshed at once (lock rule and
    // picture), missing ones made from the next frames on.
    void OnShow() override;

    // A passed level's tile opens the detail view on its picture; a locked one does nothing.
    void LevelOnEventClick(LevelViewModel* tile);
    void GoBack();
    bool OnBackPressed() override;
    void ToCredits();

    // Every level of the game in gallery order.
    std::vector<levels::LevelModel*> GalleryLevels() const;

    // What the screen shows, for tests.
    LevelCollection& Levels() { return _levels; }
    engine::Vector2 ItemSize() const { return _itemSize; }
    engine::HorizontalLayoutGroup* LayoutGroup() const { return _layoutGroup; }

protected:
    void Created() override;
    void Activated() override;
    void Deactivated() override;
    void FirstFrame() override;

private:
    void OnLevelCreate(MainGalleryLevel* tile);
    void OnLevelDestroy(MainGalleryLevel* tile);
    void ShowProgress(const std::vector<levels::LevelModel*>& levels);

    core::Inject<core::UiService> _uiService;
    core::Inject<levels::LevelService> _levelService;
    LevelCollection _levels;
    engine::Button* _backButton = nullptr;
    engine::Button* _creditsButton = nullptr;
    engine::Vector2 _levelScreenSize{0.22f, 0.42f};
    float _spacing = 0.02f;
    engine::HorizontalLayoutGroup* _layoutGroup = nullptr;
    // Shown while no picture is finished yet.
    engine::SceneObject* _hint = nullptr;
    // "{0}/{1}": passed levels of all levels.
    core::LocalizeFormatText* _progress = nullptr;
    engine::Vector2 _itemSize{0.0f, 0.0f};

    std::unordered_map<LevelViewModel*, engine::Subscription> _tileClicks;
    engine::EventConnections _buttons;
};

}  // namespace tessera::menus
