#pragma once
// Keeps one item view per model of a list, the views taken from and given back to a pool (the
// pieces on the board, the pieces in the side panel, level tiles, category buttons). A plain
// object embedded in a screen or scene behaviour and authored with its template:
//   "_levels": {"_root": "Scroll/Content", "_sceneObjectProvider": {"_blueprint": "Blueprints/..."}}
// Every Add fills and initializes its view again, also one that comes back from the pool, before
// the model is set. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "core/views/SceneObjectProvider.h"
#include "core/views/ViewFill.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/TypeName.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/SceneObject.h"

namespace tessera::core {

template <class TModel, class TViewModel>
class CollectionView {
public:
    using Handler = std::function<void(TViewModel*)>;
    using iterator = typename std::vector<TViewModel*>::const_iterator;

    CollectionView() = default;
    CollectionView(CollectionView&&) noexcept = default;
    CollectionView& operator=(CollectionView&&) noexcept = default;
    virtual ~CollectionView() = default;

    // Raised after an item view was added and bound.
    Handler OnCreate;
    // Raised when an item view is removed.
    Handler OnDestroy;

    engine::Transform* Root() const { return _root; }
    void SetRoot(engine::Transform* root) { _root = root; }
    SceneObjectProvider& Provider() { return _sceneObjectProvider; }

    int Count() const { return static_cast<int>(_items.size()); }
    // The item view at a position; replacing one does not touch the pool.
    TViewModel*& operator[](int index) { return _items.at(CheckIndex(index)); }
    TViewModel* operator[](int index) const { return _items.at(CheckIndex(index)); }
    iterator begin() const { return _items.begin(); }
    iterator end() const { return _items.end(); }

    TViewModel* Add(const TModel& model) {
        engine::SceneObject& object = _sceneObjectProvider.Alloc(_root, true);
        TViewModel* view = object.GetComponent<TViewModel>();
        if (view == nullptr) {
            _sceneObjectProvider.Free(object);
            throw engine::MissingObjectError("CollectionView::Add(): the template " +
                                             _sceneObjectProvider.Blueprint().Path() + " has no " +
                                             engine::TypeName<TViewModel>() + " on its root");
        }
        try {
            FillAndInitialize(KernelContainer("CollectionView::Add()"), *view);
            view->SetModel(model);
        } catch (...) {
            // A view that could not be bound is not listed; it goes back to the pool at once.
            _sceneObjectProvider.Free(object);
            throw;
        }
        if (OnCreate) {
            OnCreate(view);
        }
        _items.push_back(view);
        return view;
    }

    bool Remove(TViewModel* view) {
        RaiseDestroy(view);
        _sceneObjectProvider.Free(view->Object());
        for (auto it = _items.begin(); it != _items.end(); ++it) {
            if (*it == view) {
                _items.erase(it);
                return true;
            }
        }
        return false;
    }

    // Frees each view and then reports it, the reverse of Remove.
    void Clear() {
        for (TViewModel* view : _items) {
            _sceneObjectProvider.Free(view->Object());
            RaiseDestroy(view);
        }
        _items.clear();
    }

    // Makes the item views match the models: views already there are rebound in place, missing
    // ones added in order, surplus ones removed from the end of the rebound part onwards.
    template <class TModels>
    void Bind(const TModels& models) {
        std::vector<TModel> list(std::begin(models), std::end(models));
        BindList(list);
    }
    void Bind(std::initializer_list<TModel> models) { BindList(std::vector<TModel>(models)); }

    int IndexOf(TViewModel*) const { throw engine::NotImplementedError(); }
    void Insert(int, TViewModel*) { throw engine::NotImplementedError(); }
    void RemoveAt(int) { throw engine::NotImplementedError(); }

    static void DeclareFields(engine::FieldList<CollectionView>& fields) {
        fields.Add("_root", &CollectionView::_root)
            .Add("_sceneObjectProvider", &CollectionView::_sceneObjectProvider);
    }

protected:
    virtual void BindList(const std::vector<TModel>& models) {
        const int m = static_cast<int>(models.size());
        const int v = Count();
        for (int i = 0; i < m && i < v; ++i) {
            _items[static_cast<std::size_t>(i)]->SetModel(models[static_cast<std::size_t>(i)]);
        }
        for (int i = v; i < m; ++i) {
            Add(models[static_cast<std::size_t>(i)]);
        }
        while (Count() > m) {
            TViewModel* view = _items[static_cast<std::size_t>(m)];
            _items.erase(_items.begin() + m);
            RaiseDestroy(view);
            _sceneObjectProvider.Free(view->Object());
        }
    }

private:
    std::size_t CheckIndex(int index) const {
        if (index < 0 || index >= Count()) {
            throw engine::ArgumentOutOfRangeError("index", std::to_string(index),
                                                  "Index was out of range. Must be non-negative and less "
                                                  "than the size of the collection.");
        }
        return static_cast<std::size_t>(index);
    }
    void RaiseDestroy(TViewModel* view) {
        if (OnDestroy) {
            OnDestroy(view);
        }
    }

    engine::Transform* _root = nullptr;
    SceneObjectProvider _sceneObjectProvider;
    std::vector<TViewModel*> _items;
};

}  // namespace tessera::core
