/*
 * Draws one category button and passes its clicks on. UpdateStatic takes the category name from
 * the model and fills in the picture and the label, while Select and Unselect switch the marker
 * object, which is also where IsSelected reads its answer. A click on the button goes through Call
 * to EventOnClick, and the listener decides what gets selected. The scene objects are optional: a
 * part that is not set is skipped.
 */
#include "menus/levels/CategoryViewModel.h"

#include <string>

#include "content/ImageScalingUtils.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace tessera::menus {

void CategoryViewModel::DeclareFields(engine::FieldList<CategoryViewModel>& fields) {
    fields.Add("CategoryButtonImages", &CategoryViewModel::CategoryButtonImages)
        .Add("Button", &CategoryViewModel::Button)
        .Add("Image", &CategoryViewModel::Image)
        .Add("SelectObject", &CategoryViewModel::SelectObject)
        .Add("Label", &CategoryViewModel::Label);
}

// Paired with Deactivated, which removes this subscription; without the removal, a button
// activated a second time would raise EventOnClick twice for one click.
void CategoryViewModel::Activated() {
    if (Button != nullptr) {
        _clickSubscription = Button->EventClick.Add([this] { Call(); });
    }
}

void CategoryViewModel::Deactivated() {
    if (Button != nullptr) {
        Button->EventClick.Remove(_clickSubscription);
    }
}

void CategoryViewModel::Call() {
    EventOnClick.Invoke(this);
}

bool CategoryViewModel::IsSelected() const {
    return SelectObject != nullptr && SelectObject->ActiveSelf();
}

void CategoryViewModel::Select() {
    if (SelectObject != nullptr) {
        SelectObject->SetActive(true);
    }
}

void CategoryViewModel::Unselect() {
    if (SelectObject != nullptr) {
        SelectObject->SetActive(false);
    }
}

void CategoryViewModel::UpdateStatic() {
    // Drawing clears the marker, even when there is no model, so a selection has to be made after
    // the button is bound, as LevelsScreen::Initialize does.
    Unselect();
    if (_model == nullptr) {
        return;
    }
    const std::string& category = _model->Def().Category;
    ShowPicture(category);
    ShowName(category);
}

void CategoryViewModel::ShowPicture(const std::string& category) {
    if (Image == nullptr) {
        return;
    }
    engine::Sprite* picture = CategoryButtonImages ? CategoryButtonImages->Find(category) : nullptr;
    if (picture == nullptr) {
        engine::Log::Error("CategoryViewModel: no button picture for the category \"" + category +
                           "\"; it shows a plain button");
    }
    // Set even when the picture is null, so a button drawn again for another category does not
    // keep the former one's picture.
    Image->SetSprite(picture);
    if (picture != nullptr) {
        // Cropped around its centre to fill the button, as the level tiles do.
        const content::OffsetAndTilling fit =
            content::ImageScalingUtils::GetNormalImage(picture->GetRect().Size(), Image->Rect().Size());
        Image->SetTilingAndOffset(fit.Tilling, fit.Offset);
    }
}

void CategoryViewModel::ShowName(const std::string& category) {
    if (Label == nullptr) {
        return;
    }
    if (!_localizationService) {
        Label->SetText(category);
        return;
    }
    try {
        // For a category named "Animals" the key is "CategoryAnimals"; if that key is unknown, the
        // label reads "Animals".
        Label->SetText(_localizationService->GetLocalization("Category" + category));
    } catch (const engine::KeyNotFoundError&) {
        // A category added to the design data before its translations: its own name will do.
        Label->SetText(category);
    }
}

}  // namespace tessera::menus
