#pragma once
// libcurl, loaded when the first storage client is made rather than when the process starts: it
// brings some twenty libraries of its own (TLS, HTTP/2, IDN, Kerberos, LDAP) whose loading would
// cost every start about 6 ms before the first frame. The game starts loading it in the
// background while its first frame is drawn (LoadInBackground), so the client made at start-up
// rarely waits. The functions are libcurl's own, under their names without "curl_". Storage code
// and its tests only.
#include <curl/curl.h>

#include <string>

namespace tessera::platform::detail {

class CurlLibrary {
public:
    // Loads the library once (any thread; concurrent callers wait for the one load) and runs
    // curl_global_init. Throws engine::Error saying why when it can't.
    static const CurlLibrary& Get();
    // Starts Get() on a thread of its own; a later Get() waits for it.
    static void LoadInBackground();

    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    decltype(&curl_url) url = nullptr;
    decltype(&curl_url_set) url_set = nullptr;
    decltype(&curl_url_get) url_get = nullptr;
    decltype(&curl_url_cleanup) url_cleanup = nullptr;
    decltype(&curl_free) free = nullptr;

private:
    CurlLibrary() = default;
    void Load();
    std::string _failure;
};

}  // namespace tessera::platform::detail
