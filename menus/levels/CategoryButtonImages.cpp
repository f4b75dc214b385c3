/*
 * Looks up a category's button picture by scanning the entry list, in two forms: Find leaves a
 * missing picture to the caller as null, and GetDefault builds on it and turns that null into an
 * error.
 */
#include "menus/levels/CategoryButtonImages.h"

#include "engine/runtime/Errors.h"
#include "engine/scene/FieldList.h"

namespace tessera::menus {

void CategoryButtonImage::DeclareFields(engine::FieldList<CategoryButtonImage>& fields) {
    fields.Add("Id", &CategoryButtonImage::Id).Add("Sprite", &CategoryButtonImage::Sprite);
}

void CategoryButtonImages::DeclareFields(engine::FieldList<CategoryButtonImages>& fields) {
    fields.Add("Default", &CategoryButtonImages::Default);
}

engine::Sprite* CategoryButtonImages::Find(const std::string& category) const {
    for (const CategoryButtonImage& entry : Default) {
        // The scan ends at the first matching Id. If that entry's handle yields null, later
        // entries are not tried and GetDefault reports the category as having no picture.
        if (entry.Id == category) {
            return entry.Sprite.Get();
        }
    }
    return nullptr;
}

engine::Sprite& CategoryButtonImages::GetDefault(const std::string& category) const {
    engine::Sprite* sprite = Find(category);
    if (sprite == nullptr) {
        throw engine::KeyNotFoundError("CategoryButtonImages has no picture for the category \"" + category +
                                       "\"");
    }
    return *sprite;
}

}  // namespace tessera::menus
