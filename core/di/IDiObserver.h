#pragma once
// Sees what is done with the game's containers, as it happens: tests record the real start-up
// order from it instead of trusting labels written beside the calls.
#include "core/di/DiCall.h"

namespace tessera::core {

class IDiObserver {
public:
    virtual ~IDiObserver() = default;

    // A kernel with a new empty container was made and became the current one.
    virtual void KernelCreated() {}
    // A call to an observed container begins (a call that then fails was still made).
    virtual void CallStarted(const DiCall& call) = 0;
};

}  // namespace tessera::core
