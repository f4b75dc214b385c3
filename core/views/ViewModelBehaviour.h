#pragma once
// The base of every view behaviour (scene and screen behaviours included), and the view bound to
// one model. `ViewModelBehaviour<>` is the plain base; `ViewModelBehaviour<TModel>` keeps a model
// and refreshes itself from it whenever the model is written.
#include "core/views/IViewModel.h"
#include "engine/scene/Component.h"

namespace tessera::core {

template <class TModel = void>
class ViewModelBehaviour;

template <>
class ViewModelBehaviour<void> : public engine::Component {};

template <class TModel>
class ViewModelBehaviour : public ViewModelBehaviour<>, public IViewModel<TModel> {
public:
    const TModel& Model() const override { return _model; }
    // Stores the model, then refreshes the view from it.
    void SetModel(TModel model) override {
        _model = std::move(model);
        UpdateStatic();
    }
    void UpdateStatic() override = 0;

protected:
    TModel _model{};
};

}  // namespace tessera::core
