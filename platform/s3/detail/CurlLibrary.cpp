#include "platform/s3/detail/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>
#include <thread>

#include "engine/runtime/Errors.h"

namespace tessera::platform::detail {

namespace {

// The soname of libcurl 7.16 and later, all of which have every function used here.
constexpr const char* LibraryFile = "libcurl.so.4";

template <class Function>
void Bind(void* handle, const char* name, Function& function, std::string& failure) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (function == nullptr && failure.empty()) {
        failure = std::string(LibraryFile) + " has no " + name;
    }
}

// The background load's thread, joined when the process ends so that it never outlives the
// library state it fills.
struct BackgroundLoad {
    std::once_flag started;
    std::thread thread;
    ~BackgroundLoad() {
        if (thread.joinable()) {
            thread.join();
        }
    }
};

BackgroundLoad& Background() {
    static BackgroundLoad load;
    return load;
}

}  // namespace

void CurlLibrary::Load() {
    // Kept for the whole run (RTLD_NODELETE): requests may still run on workers at exit.
    void* handle = dlopen(LibraryFile, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle == nullptr) {
        const char* why = dlerror();
        _failure = std::string("libcurl could not be loaded: ") + (why != nullptr ? why : LibraryFile);
        return;
    }
    Bind(handle, "curl_global_init", global_init, _failure);
    Bind(handle, "curl_easy_init", easy_init, _failure);
    Bind(handle, "curl_easy_cleanup", easy_cleanup, _failure);
    Bind(handle, "curl_easy_setopt", easy_setopt, _failure);
    Bind(handle, "curl_easy_perform", easy_perform, _failure);
    Bind(handle, "curl_easy_getinfo", easy_getinfo, _failure);
    Bind(handle, "curl_easy_strerror", easy_strerror, _failure);
    Bind(handle, "curl_slist_append", slist_append, _failure);
    Bind(handle, "curl_slist_free_all", slist_free_all, _failure);
    Bind(handle, "curl_url", url, _failure);
    Bind(handle, "curl_url_set", url_set, _failure);
    Bind(handle, "curl_url_get", url_get, _failure);
    Bind(handle, "curl_url_cleanup", url_cleanup, _failure);
    Bind(handle, "curl_free", free, _failure);
    if (_failure.empty() && global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        _failure = "libcurl could not start";
    }
}

const CurlLibrary& CurlLibrary::Get() {
    static const CurlLibrary library = [] {
        CurlLibrary loaded;
        loaded.Load();
        return loaded;
    }();
    if (!library._failure.empty()) {
        throw engine::Error(library._failure);
    }
    return library;
}

void CurlLibrary::LoadInBackground() {
    BackgroundLoad& load = Background();
    std::call_once(load.started, [&load] {
        load.thread = std::thread([] {
            try {
                Get();
            } catch (const engine::Error&) {
                // Said again, to whoever makes the first client.
            }
        });
    });
}

}  // namespace tessera::platform::detail
