#pragma once
// A view class as a value: what the scene and screen managers need to find, make and fill the
// behaviour of a class they are handed at run time (a scene's default screen class). Made only by
// ViewType::Of<T>(), one per class.
#include <string>
#include <typeindex>

#include "core/di/DiContainer.h"
#include "engine/runtime/TypeName.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace tessera::core {

class ViewType {
public:
    template <class T>
    static const ViewType& Of() {
        static_assert(std::is_base_of_v<engine::Component, T>, "a view class is a behaviour");
        static const ViewType type(std::type_index(typeid(T)), engine::TypeName<T>(), &FindAs<T>, &FillAs<T>);
        return type;
    }

    std::type_index Index() const { return _index; }
    // "tessera::menus::MainMenuScreen"
    const std::string& FullName() const { return _fullName; }
    // "MainMenuScreen"
    const std::string& ShortName() const { return _shortName; }
    // The object's first behaviour of this class (or derived from it); null when there is none.
    engine::Component* FindOn(const engine::SceneObject& object) const { return _find(object); }
    // Fills a behaviour found by FindOn; it must be of exactly this class (the container checks).
    void Fill(DiContainer& container, engine::Component& view) const { _fill(container, view); }

    bool operator==(const ViewType& other) const { return _index == other._index; }

private:
    using FindFunction = engine::Component* (*)(const engine::SceneObject&);
    using FillFunction = void (*)(DiContainer&, engine::Component&);

    ViewType(std::type_index index, std::string fullName, FindFunction find, FillFunction fill)
        : _index(index), _fullName(std::move(fullName)), _find(find), _fill(fill) {
        const std::size_t colon = _fullName.rfind("::");
        _shortName = colon == std::string::npos ? _fullName : _fullName.substr(colon + 2);
    }

    template <class T>
    static engine::Component* FindAs(const engine::SceneObject& object) {
        return object.GetComponent<T>();
    }
    template <class T>
    static void FillAs(DiContainer& container, engine::Component& view) {
        container.ResolveAll(static_cast<T&>(view));
    }

    std::type_index _index;
    std::string _fullName;
    std::string _shortName;
    FindFunction _find;
    FillFunction _fill;
};

}  // namespace tessera::core
