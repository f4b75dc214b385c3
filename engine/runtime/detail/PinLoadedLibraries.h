#pragma once
// For the leak checker only: the GL driver keeps a few allocations until the process ends and is
// unloaded when SDL shuts video down, which leaves the checker with stacks it can't name. Pinning
// every library loaded so far keeps them named. Called once the window has loaded the GL library
// and again once a context has loaded the driver behind it.
// g++ says so by __SANITIZE_ADDRESS__, clang 14 only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define TESSERA_PIN_LOADED_LIBRARIES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSERA_PIN_LOADED_LIBRARIES 1
#endif
#endif
#if defined(TESSERA_PIN_LOADED_LIBRARIES)
#include <dlfcn.h>
#include <link.h>
#endif

namespace tessera::engine::detail {

inline void PinLoadedLibraries() {
#if defined(TESSERA_PIN_LOADED_LIBRARIES)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
#endif
}

}  // namespace tessera::engine::detail
