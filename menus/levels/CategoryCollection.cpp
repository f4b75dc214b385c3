/*
 * Declares the base collection view's fields for the category buttons and adds none of its own.
 */
#include "menus/levels/CategoryCollection.h"

#include "engine/scene/FieldList.h"

namespace tessera::menus {

void CategoryCollection::DeclareFields(engine::FieldList<CategoryCollection>& fields) {
    fields.Include<core::CollectionView<levels::CategoryModel*, CategoryViewModel>>();
}

}  // namespace tessera::menus
