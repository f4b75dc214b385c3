#pragma once
// Scene behaviours that read services fill themselves from the kernel when they are made. One made
// before start-up has bound its services (a template copied too early) cannot be filled: that is
// an ordering mistake, so it is logged rather than passed over.
#include <string>

#include "core/di/AppKernel.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"

namespace tessera::services::detail {

template <class T>
void FillFromKernel(T& behaviour, const std::string& className) {
    if (core::AppKernel* kernel = core::AppKernel::Kernel()) {
        kernel->Container().ResolveAll(behaviour);
        return;
    }
    engine::Log::Error(className + " on " + behaviour.Object().Name +
                       ": made before start-up, so its services stay empty");
}

}  // namespace tessera::services::detail
