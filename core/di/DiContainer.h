#pragma once
// The dependency container: one object per type key, registered once at start-up, and the filling
// of an object's marked members (Inject, ThroughInject) from the registrations. No scopes, no
// factories, no lazy creation, no search by base type: a key is found only by its exact type.
// Main thread only.
#include <algorithm>
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/di/BindInfo.h"
#include "core/di/DiCall.h"
#include "core/di/IDiObserver.h"
#include "core/di/IInitializable.h"
#include "core/di/Inject.h"
#include "core/di/InjectMembers.h"
#include "core/di/ThroughInject.h"
#include "core/di/TypeKey.h"
#include "core/di/detail/PendingFill.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/TypeName.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace tessera::core {

class DiContainer {
public:
    DiContainer() = default;
    ~DiContainer();
    DiContainer(const DiContainer&) = delete;
    DiContainer& operator=(const DiContainer&) = delete;

    // Registers an object that someone else owns (set up in a template, made by the caller) under
    // TKey, first filling it when `resolve` is true.
    template <class TKey, class TObject>
    BindInfo<TObject> Bind(TObject* object, bool resolve);

    // Same, and the container keeps the object for the rest of the run.
    template <class TKey, class TObject>
    BindInfo<TObject> Bind(std::unique_ptr<TObject> object, bool resolve);

    // Calls the getter once, now, fills its result and registers it under TKey. The getter returns
    // a pointer (owned elsewhere) or a unique_ptr (the container keeps it).
    template <class TKey, class TGetter>
    requires std::invocable<TGetter&>
    auto Bind(TGetter getter);

    // Makes a new T, fills it and registers it under T.
    template <class T>
    BindInfo<T> BindSingle();

    // T is a behaviour: a new empty object named like T ("SceneObjectManager") in the current
    // scene carries a new T, which is filled and registered under T.
    template <class T>
    requires std::derived_from<T, engine::Component> BindInfo<T> BindStageSingle();

    // The object registered under exactly this type; null, and an error in the log, when none is.
    void* Resolve(const TypeKey& type);

    template <class T>
    T* Resolve() {
        return static_cast<T*>(Resolve(TypeKey::Of<T>()));
    }

    // Fills the object's marked members: its own class's first, then each base's in turn, each
    // class's in declaration order. Pass the object as its own most-derived class.
    template <class T>
    void ResolveAll(T& object);

    template <class T>
    void ResolveAll(T* object) {
        ResolveAll(*object);
    }

    // Runs Initialize() of the object registered under T if it has one. A type that was never
    // registered is a KeyNotFoundError.
    template <class T>
    void Initialize() {
        const ObservedCall observed(*this, DiCallKind::Initialize, TypeKey::Of<T>());
        Registration& registration = Find(TypeKey::Of<T>());
        if (registration.Initializable != nullptr) {
            registration.Initializable->Initialize();
        }
    }

    // Every call from now on is reported to the observer as it begins; null stops the reports.
    // The observer must outlive the container or be taken off first.
    void SetObserver(IDiObserver* observer) { _observer = observer; }

private:
    // Reports a call to the observer and counts it as running until it returns or throws, so that
    // the calls it makes in turn are reported one level deeper.
    class ObservedCall {
    public:
        ObservedCall(DiContainer& container, DiCallKind kind, const TypeKey& key) : _container(container) {
            if (_container._observer != nullptr) {
                _container._observer->CallStarted(DiCall{kind, key, _container._depth});
            }
            ++_container._depth;
        }
        ~ObservedCall() { --_container._depth; }
        ObservedCall(const ObservedCall&) = delete;
        ObservedCall& operator=(const ObservedCall&) = delete;

    private:
        DiContainer& _container;
    };

    struct Registration {
        void* Object;
        IInitializable* Initializable;
    };

    template <class TKey, class TObject>
    void Insert(TObject* object);
    void InsertRegistration(const TypeKey& key, Registration registration);
    Registration& Find(const TypeKey& key);
    void Keep(std::shared_ptr<void> object) { _owned.push_back(std::move(object)); }

    template <class C, class T>
    void CollectMembers(T& object, const std::string& shortName, std::vector<detail::PendingFill>& members);

    template <class X>
    detail::PendingFill MakeFill(Inject<X>& member, const std::string& shortName);
    template <class X>
    detail::PendingFill MakeFill(ThroughInject<X>& member, const std::string& shortName);

    static void CheckDynamicType(const std::type_info& staticType, const std::type_info& dynamicType);
    static void CheckAllDeclared(const void* object, std::size_t size, const std::string& typeName,
                                 const std::vector<detail::PendingFill>& members);

    std::unordered_map<std::type_index, Registration> _dependency;
    std::vector<std::shared_ptr<void>> _owned;  // in registration order; released in reverse
    IDiObserver* _observer = nullptr;
    int _depth = 0;  // calls running now

    template <class TObject>
    friend class BindInfo;
};

template <class TKey, class TObject>
void DiContainer::Insert(TObject* object) {
    static_assert(std::is_convertible_v<TObject*, TKey*>,
                  "an object is registered under its class or a base of it");
    IInitializable* initializable = nullptr;
    if constexpr (std::is_convertible_v<TObject*, IInitializable*>) {
        initializable = object;
    } else if constexpr (std::is_polymorphic_v<TObject>) {
        initializable = dynamic_cast<IInitializable*>(object);
    }
    // The stored pointer is the object seen as TKey, so that Resolve<TKey> can hand it back as is.
    TKey* asKey = object;
    InsertRegistration(
        TypeKey::Of<TKey>(),
        Registration{const_cast<void*>(static_cast<const volatile void*>(asKey)), initializable});
}

template <class TKey, class TObject>
BindInfo<TObject> DiContainer::Bind(TObject* object, bool resolve) {
    const ObservedCall observed(*this, DiCallKind::Bind, TypeKey::Of<TKey>());
    if (resolve && object != nullptr) {
        ResolveAll(*object);
    }
    Insert<TKey>(object);
    return BindInfo<TObject>(*this, object);
}

template <class TKey, class TObject>
BindInfo<TObject> DiContainer::Bind(std::unique_ptr<TObject> object, bool resolve) {
    const ObservedCall observed(*this, DiCallKind::Bind, TypeKey::Of<TKey>());
    TObject* raw = object.get();
    if (resolve && raw != nullptr) {
        ResolveAll(*raw);
    }
    Insert<TKey>(raw);
    Keep(std::shared_ptr<TObject>(std::move(object)));
    return BindInfo<TObject>(*this, raw);
}

template <class TKey, class TGetter>
requires std::invocable<TGetter&>
auto DiContainer::Bind(TGetter getter) {
    const ObservedCall observed(*this, DiCallKind::Bind, TypeKey::Of<TKey>());
    auto result = getter();
    return Bind<TKey>(std::move(result), true);
}

template <class T>
BindInfo<T> DiContainer::BindSingle() {
    const ObservedCall observed(*this, DiCallKind::BindSingle, TypeKey::Of<T>());
    return Bind<T>(std::make_unique<T>(), true);
}

template <class T>
requires std::derived_from<T, engine::Component> BindInfo<T> DiContainer::BindStageSingle() {
    const ObservedCall observed(*this, DiCallKind::BindStageSingle, TypeKey::Of<T>());
    engine::SceneObject& holder = engine::Scene::Current().CreateObject(ShortTypeName<T>());
    T& component = holder.AddComponent<T>();
    ResolveAll(component);
    Insert<T>(&component);
    return BindInfo<T>(*this, &component);
}

template <class T>
void DiContainer::ResolveAll(T& object) {
    static_assert(std::is_class_v<T>, "ResolveAll fills class objects");
    const ObservedCall observed(*this, DiCallKind::ResolveAll, TypeKey::Of<T>());
    if constexpr (std::is_polymorphic_v<T>) {
        CheckDynamicType(typeid(T), typeid(object));
    }
    std::vector<detail::PendingFill> members;
    CollectMembers<T>(object, ShortTypeName<T>(), members);
    CheckAllDeclared(&object, sizeof(T), engine::TypeName<T>(), members);
    for (auto& member : members) {
        member.Fill();
    }
}

template <class C, class T>
void DiContainer::CollectMembers(T& object, const std::string& shortName,
                                 std::vector<detail::PendingFill>& members) {
    using Access = detail::InjectAccess;
    if constexpr (!std::is_void_v<C>) {
        if constexpr (Access::Declares<C>) {
            using Owner = typename Access::template OwnerOf<C>::Type;
            Owner& self = object;
            std::vector<detail::PendingFill> own;
            std::apply(
                [&](const auto&... entry) {
                    (own.push_back(MakeFill(self.*(entry.Pointer), shortName)), ...);
                },
                Access::template List<Owner>());
            // Members fill in declaration order, which is address order within one class.
            std::sort(own.begin(), own.end(), [](const detail::PendingFill& a, const detail::PendingFill& b) {
                return std::less<const void*>()(a.Address, b.Address);
            });
            members.insert(members.end(), std::make_move_iterator(own.begin()),
                           std::make_move_iterator(own.end()));
            CollectMembers<typename Access::template ParentOf<Owner>::Type>(object, shortName, members);
        }
    }
}

template <class X>
detail::PendingFill DiContainer::MakeFill(Inject<X>& member, const std::string&) {
    return {&member, [this, &member] { member = Resolve<X>(); }};
}

template <class X>
detail::PendingFill DiContainer::MakeFill(ThroughInject<X>& member, const std::string& shortName) {
    return {&member, [this, &member, shortName] {
                if (!member) {
                    engine::Log::Error("Try throughing resolve in " + shortName + "." +
                                       engine::TypeName<X>() + " ");
                    return;
                }
                ResolveAll(*member.Get());
            }};
}

template <class TObject>
template <class T>
BindInfo<TObject> BindInfo<TObject>::Bind() {
    const DiContainer::ObservedCall observed(*_diContainer, DiCallKind::BindAnotherKey, TypeKey::Of<T>());
    _diContainer->Insert<T>(_object);
    return *this;
}

}  // namespace tessera::core
