#pragma once
// One category button of the levels screen: the category's picture and name, and a marker while
// it is the selected category. A category whose picture is missing from the table is logged and
// shown as a plain button, so one missing asset never takes the other buttons down with it.
#include "core/di/Inject.h"
#include "core/di/InjectMembers.h"
#include "core/localization/LocalizationService.h"
#include "core/views/CollectionItemViewModel.h"
#include "engine/runtime/Event.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/ResourceHandle.h"
#include "levels/CategoryModel.h"
#include "menus/levels/CategoryButtonImages.h"

namespace tessera::engine {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace tessera::engine

namespace tessera::menus {

class CategoryViewModel : public core::CollectionItemViewModel<levels::CategoryModel*> {
    TESSERA_INJECT_MEMBERS(CategoryViewModel, void, _localizationService)

public:
    static void DeclareFields(engine::FieldList<CategoryViewModel>& fields);

    engine::ResourceHandle<menus::CategoryButtonImages> CategoryButtonImages;
    engine::Button* Button = nullptr;
    engine::Image* Image = nullptr;
    engine::SceneObject* SelectObject = nullptr;
    // The category's name in the player's language ("Category" + the name is its text key).
    engine::Text* Label = nullptr;

    // Raised by a click on the button, with the button.
    engine::Event<CategoryViewModel*> EventOnClick;

    levels::CategoryModel& Category() const { return *_model; }
    bool IsSelected() const;

    void UpdateStatic() override;
    void Select();
    void Unselect();
    void Call();

protected:
    void Activated() override;
    void Deactivated() override;

private:
    void ShowPicture(const std::string& category);
    void ShowName(const std::string& category);

    core::Inject<core::LocalizationService> _localizationService;
    engine::Subscription _clickSubscription = 0;
};

}  // namespace tessera::menus
