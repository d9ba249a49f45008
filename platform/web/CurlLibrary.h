#pragma once
// libcurl's entry points, opened with dlopen when the first request with an address is sent rather than
// linked into the program: curl and the thirty-odd libraries it brings are a large part of what the loader
// would otherwise spend on starting the game, which may send nothing before its menu (an offline run has
// no server addresses at all). Private to platform/web.
//
// The library is looked up by the soname of its one ABI; it stays loaded until the process ends.
#include <curl/curl.h>

#include <string>

namespace web {

#define CLASSDAY_CURL_FUNCTIONS(X) \
    X(global_init)                 \
    X(easy_init)                   \
    X(easy_cleanup)                \
    X(easy_setopt)                 \
    X(easy_getinfo)                \
    X(easy_strerror)               \
    X(multi_init)                  \
    X(multi_cleanup)               \
    X(multi_setopt)                \
    X(multi_add_handle)            \
    X(multi_remove_handle)         \
    X(multi_perform)               \
    X(multi_poll)                  \
    X(multi_info_read)             \
    X(multi_strerror)              \
    X(slist_append)                \
    X(slist_free_all)

class CurlLibrary {
public:
    // The loaded entry points, or null with `error` saying what is missing; loaded once, from any thread.
    static const CurlLibrary* Get(std::string* error = nullptr);

#define CLASSDAY_CURL_POINTER(name) decltype(&::curl_##name) name = nullptr;
    CLASSDAY_CURL_FUNCTIONS(CLASSDAY_CURL_POINTER)
#undef CLASSDAY_CURL_POINTER
};

// The loaded library, for code that runs only once a transfer has been started through Get().
const CurlLibrary& Curl();

}  // namespace web
