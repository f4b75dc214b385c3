#pragma once
// A view bound to a model of type TModel.
#include <utility>

namespace tessera::core {

template <class TModel>
class IViewModel {
public:
    virtual ~IViewModel() = default;
    virtual const TModel& Model() const = 0;
    virtual void SetModel(TModel model) = 0;
    // Refreshes the view from its model.
    virtual void UpdateStatic() = 0;
};

}  // namespace tessera::core
