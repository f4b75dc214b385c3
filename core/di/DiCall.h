#pragma once
// One call made to a container, as an observer sees it when the call begins.
#include <string>

#include "core/di/TypeKey.h"

namespace tessera::core {

enum class DiCallKind {
    Bind,             // an object made elsewhere (or by a getter), registered under the key
    BindSingle,       // a new object of the key's class
    BindStageSingle,  // a new behaviour on an object of its own in the current scene
    BindAnotherKey,   // an object already registered, registered under one more key
    Initialize,
    Resolve,
    ResolveAll,  // filling an object's marked members
};

struct DiCall {
    DiCallKind Kind;
    TypeKey Key;
    // 0 for a call from outside; calls made while another runs (the lookups that fill a new
    // service's members, what its Initialize asks for) count one more for each call around them.
    int Depth;

    // "BindSingle<PuzzleBalance>", ".Bind<ILocalizationDataProvider>", "ResolveAll<PuzzleApp>": the
    // call as it is written in code, with the class's name without its namespace.
    std::string Describe() const;
};

}  // namespace tessera::core
