#pragma once
// The picture of each category's button, a configuration asset authored beside the templates
// ("Configs/CategoryButtonImages"): one entry per category name of the design data.
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/ResourceHandle.h"

namespace tessera::menus {

struct CategoryButtonImage {
    std::string Id;  // a category name
    engine::ResourceHandle<engine::Sprite> Sprite;

    static void DeclareFields(engine::FieldList<CategoryButtonImage>& fields);
};

class CategoryButtonImages {
public:
    std::vector<CategoryButtonImage> Default;

    // The picture of the first entry whose Id is the category (exact, case-sensitive); a category
    // without one is a KeyNotFoundError naming it.
    engine::Sprite& GetDefault(const std::string& category) const;
    // Null where GetDefault fails.
    engine::Sprite* Find(const std::string& category) const;

    static void DeclareFields(engine::FieldList<CategoryButtonImages>& fields);
};

}  // namespace tessera::menus
