#pragma once
// The process-wide holder of the one container. Objects that the container did not create (models,
// views made from templates) reach it through AppKernel::Kernel() to fill themselves.
#include <memory>

#include "core/di/DiContainer.h"
#include "core/di/IDiObserver.h"

namespace tessera::core {

class AppKernel {
public:
    AppKernel(const AppKernel&) = delete;
    AppKernel& operator=(const AppKernel&) = delete;

    // The current kernel; null before start-up and after Dispose().
    static AppKernel* Kernel();

    // Makes a kernel with a new empty container and makes it the current one, replacing any other.
    // The application behaviour keeps the returned handle for the rest of the run.
    static std::shared_ptr<AppKernel> Create();

    // Clears Kernel() if this is the current kernel. The container is not emptied.
    void Dispose();

    // Watches the current kernel's container and every kernel made from now on (tests record the
    // start-up order this way); null stops watching. The observer must outlive what it watches
    // or be taken off first.
    static void SetObserver(IDiObserver* observer);

    DiContainer& Container() { return _container; }

private:
    AppKernel() = default;

    DiContainer _container;
};

}  // namespace tessera::core
