#pragma once
// The category buttons of the levels screen, one per category in design-data order.
#include "core/views/CollectionView.h"
#include "engine/scene/FieldListFwd.h"
#include "levels/CategoryModel.h"
#include "menus/levels/CategoryViewModel.h"

namespace tessera::menus {

class CategoryCollection : public core::CollectionView<levels::CategoryModel*, CategoryViewModel> {
public:
    static void DeclareFields(engine::FieldList<CategoryCollection>& fields);
};

}  // namespace tessera::menus
