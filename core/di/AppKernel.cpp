#include "core/di/AppKernel.h"

namespace tessera::core {

namespace {
std::shared_ptr<AppKernel>& Current() {
    static std::shared_ptr<AppKernel> current;
    return current;
}
IDiObserver*& Observer() {
    static IDiObserver* observer = nullptr;
    return observer;
}
}  // namespace

AppKernel* AppKernel::Kernel() {
    return Current().get();
}

std::shared_ptr<AppKernel> AppKernel::Create() {
    std::shared_ptr<AppKernel> kernel(new AppKernel());
    Current() = kernel;
    if (IDiObserver* observer = Observer()) {
        observer->KernelCreated();
        kernel->_container.SetObserver(observer);
    }
    return kernel;
}

void AppKernel::Dispose() {
    // An older kernel that is disposed late must not clear the one that replaced it.
    if (Current().get() == this) {
        Current().reset();
    }
}

void AppKernel::SetObserver(IDiObserver* observer) {
    Observer() = observer;
    if (Current()) {
        Current()->_container.SetObserver(observer);
    }
}

}  // namespace tessera::core
