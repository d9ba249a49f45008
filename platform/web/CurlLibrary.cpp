#include "platform/web/CurlLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace web {

namespace {

constexpr const char* kSoname = "libcurl.so.4";

struct Loaded {
    CurlLibrary library;
    std::string error;
    bool ok = false;
};

Loaded Load() {
    Loaded loaded;
    void* handle = ::dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        loaded.error = std::string("cannot load ") + kSoname + (why ? std::string(": ") + why : std::string());
        return loaded;
    }
#define CLASSDAY_CURL_RESOLVE(name)                                                                   \
    loaded.library.name = reinterpret_cast<decltype(&::curl_##name)>(::dlsym(handle, "curl_" #name)); \
    if (!loaded.library.name) {                                                                       \
        loaded.error = std::string(kSoname) + " has no curl_" #name;                                  \
        return loaded;                                                                                \
    }
    CLASSDAY_CURL_FUNCTIONS(CLASSDAY_CURL_RESOLVE)
#undef CLASSDAY_CURL_RESOLVE
    loaded.ok = true;
    return loaded;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get(std::string* error) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = Load(); });
    if (!loaded.ok && error) *error = loaded.error;
    return loaded.ok ? &loaded.library : nullptr;
}

const CurlLibrary& Curl() {
    const CurlLibrary* library = CurlLibrary::Get();
    if (!library) {
        // Only code behind a successful Get() comes here; anything else is a fault of the program.
        std::fputs("libcurl used before it was loaded\n", stderr);
        std::abort();
    }
    return *library;
}

}  // namespace web
