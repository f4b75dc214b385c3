#pragma once
// Filling a view made from a template from the kernel's container, then running its set-up step.
#include <stdexcept>

#include "core/di/AppKernel.h"
#include "core/di/IInitializable.h"

namespace tessera::core {

// The kernel's container; a view made before start-up cannot be filled, which is a loud error.
inline DiContainer& KernelContainer(const char* who) {
    AppKernel* kernel = AppKernel::Kernel();
    if (kernel == nullptr) {
        throw std::logic_error(std::string(who) +
                               ": views are filled from the kernel, which does not exist yet");
    }
    return kernel->Container();
}

// Fills the view as its own class T, then calls Initialize() if it has one.
template <class T>
void FillAndInitialize(DiContainer& container, T& view) {
    container.ResolveAll(view);
    if (auto* initializable = dynamic_cast<IInitializable*>(&view)) {
        initializable->Initialize();
    }
}

}  // namespace tessera::core
