#pragma once
// How a class declares its marked members. C++ cannot list a class's members by itself, so each class
// whose members the container fills names them once, inside the class:
//
//     class LevelService : public IInitializable {
//         TESSERA_INJECT_MEMBERS(LevelService, void, _puzzleBalance, _levelStateService)
//     private:
//         Inject<PuzzleBalance> _puzzleBalance;
//         ThroughInject<LevelStateService> _levelStateService;
//     };
//
// The second argument is the base class whose marked members come next in the walk: a game class
// that declares its own list, or `void` / an engine or library base, where the walk stops.
// The members are filled in declaration order whatever order the list gives. Caught at compile time:
// a name listed twice, a member of another class (a base's member belongs in the base's list), a
// member that is not a marker, a base that is not a base. Caught at the first fill, loudly: a marker
// that no list along the walk names (forgotten in the list, a class without its list, a base link
// that skips a class, or a marker nested in a by-value member, which would never be filled).
// Marked members belong in a non-public section; the list cannot see access, so keep them there.
#include <tuple>
#include <type_traits>

#include "core/di/Inject.h"
#include "core/di/ThroughInject.h"
#include "core/di/detail/ForEachMacro.h"

namespace tessera::core::detail {

template <class P>
struct MemberPointerTraits;

template <class C, class M>
struct MemberPointerTraits<M C::*> {
    using Class = C;
    using Member = M;
};

template <class M>
inline constexpr bool IsMarker = false;
template <class T>
inline constexpr bool IsMarker<Inject<T>> = true;
template <class T>
inline constexpr bool IsMarker<ThroughInject<T>> = true;

template <class P>
struct MemberEntry {
    const char* Name;
    P Pointer;
};

struct ListStart {};

template <class Owner, class... P>
constexpr std::tuple<MemberEntry<P>...> MakeMemberList(ListStart, MemberEntry<P>... entries) {
    static_assert(
        (std::is_same_v<typename MemberPointerTraits<P>::Class, Owner> && ...),
        "TESSERA_INJECT_MEMBERS lists only the class's own members; a base's members go in its own list");
    static_assert((IsMarker<typename MemberPointerTraits<P>::Member> && ...),
                  "TESSERA_INJECT_MEMBERS lists only Inject<T> and ThroughInject<T> members");
    return {entries...};
}

template <class A, class B>
constexpr int SameMember(const MemberEntry<A>& a, const MemberEntry<B>& b) {
    if constexpr (std::is_same_v<A, B>) {
        return a.Pointer == b.Pointer ? 1 : 0;
    } else {
        return 0;
    }
}

// True when some member is named more than once: every entry matches itself once, so without
// repeats the matching pairs number exactly the entries.
template <class... P>
constexpr bool HasRepeatedMember(const std::tuple<MemberEntry<P>...>& list) {
    return std::apply(
        [](const auto&... entry) {
            const int pairs =
                ([&](const auto& one) { return (SameMember(one, entry) + ... + 0); }(entry) + ... + 0);
            return pairs != static_cast<int>(sizeof...(P));
        },
        list);
}

template <class Base, class Class>
inline constexpr bool IsWalkBase = std::is_void_v<Base> ||
                                   (std::is_base_of_v<Base, Class> && !std::is_same_v<Base, Class>);

// The container's access to the declarations (every declaring class befriends it).
struct InjectAccess {
    template <class C>
    static constexpr bool Declares = requires {
        typename C::InjectOwner;
    };

    template <class C>
    struct OwnerOf {
        using Type = typename C::InjectOwner;
    };

    template <class C>
    struct ParentOf {
        using Type = typename C::InjectParent;
    };

    template <class C>
    static constexpr auto List() {
        return C::InjectMemberList();
    }
};

}  // namespace tessera::core::detail

#define TESSERA_DETAIL_INJECT_ENTRY(Class, member)                     \
    , ::tessera::core::detail::MemberEntry<decltype(&Class::member)> { \
#member, &Class::member                                        \
    }

#define TESSERA_INJECT_MEMBERS(Class, Base, ...)                                                       \
    friend struct ::tessera::core::detail::InjectAccess;                                               \
    using InjectOwner = Class;                                                                         \
    using InjectParent = Base;                                                                         \
    static constexpr auto InjectMemberList() {                                                         \
        return ::tessera::core::detail::MakeMemberList<Class>(::tessera::core::detail::ListStart {     \
        } TESSERA_DETAIL_FOR_EACH(TESSERA_DETAIL_INJECT_ENTRY, Class, __VA_ARGS__));                   \
    }                                                                                                  \
    static void InjectCheckMemberList() {                                                              \
        static_assert(!::tessera::core::detail::HasRepeatedMember(InjectMemberList()),                 \
                      #Class ": a member is named twice in TESSERA_INJECT_MEMBERS");                   \
        static_assert(::tessera::core::detail::IsWalkBase<Base, Class>, #Class                         \
                      ": the second argument of TESSERA_INJECT_MEMBERS must be a base class or void"); \
    }
