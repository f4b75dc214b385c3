/*
 * Builds an observed call's text from the name of its kind and the key's short class name in angle
 * brackets.
 */
#include "core/di/DiCall.h"

namespace tessera::core {

namespace {
const char* CallName(DiCallKind kind) {
    switch (kind) {
        case DiCallKind::Bind:
            return "Bind";
        case DiCallKind::BindSingle:
            return "BindSingle";
        case DiCallKind::BindStageSingle:
            return "BindStageSingle";
        case DiCallKind::BindAnotherKey:
            // Called on what the registration returned: BindSingle<A>().Bind<IA>().
            return ".Bind";
        case DiCallKind::Initialize:
            return "Initialize";
        case DiCallKind::Resolve:
            return "Resolve";
        case DiCallKind::ResolveAll:
            return "ResolveAll";
    }
    // Reached only by a value outside the enumeration. With no default label, the compiler can
    // warn when a new kind lacks its case.
    return "?";
}
}  // namespace

std::string DiCall::Describe() const {
    return std::string(CallName(Kind)) + "<" + ShortTypeName(Key.FullName()) + ">";
}

}  // namespace tessera::core
