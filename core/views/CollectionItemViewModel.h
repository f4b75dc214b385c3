#pragma once
// An item view of a collection: a view bound to a model, with a position its screen may use.
#include "core/views/ICollectionItem.h"
#include "core/views/ViewModelBehaviour.h"

namespace tessera::core {

template <class TModel>
class CollectionItemViewModel : public ViewModelBehaviour<TModel>, public ICollectionItem {
public:
    int Index() const override { return _index; }
    void SetIndex(int index) override { _index = index; }

private:
    int _index = 0;
};

}  // namespace tessera::core
