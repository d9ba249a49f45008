/*
 * Loads libcurl at run time and fills a table with one pointer per listed function; Load() does
 * the work and Get() runs it through a once-only helper.
 */
#include "platform/web/CurlLibrary.h"

#include "platform/engine/RuntimeLibrary.h"

namespace web {

namespace {

constexpr const char* kSoname = "libcurl.so.4";

engine::LoadedLibrary<CurlLibrary> Load() {
    engine::LoadedLibrary<CurlLibrary> loaded;
    void* handle = engine::RuntimeLibrary::Open(kSoname, loaded.error);
    if (!handle) return loaded;
// For easy_init this looks up "curl_easy_init" into library.easy_init; the first missing symbol
// returns before ok is set.
#define CLASSDAY_CURL_RESOLVE(name)                                                                          \
    if (!engine::RuntimeLibrary::Resolve(handle, kSoname, "curl_" #name, loaded.library.name, loaded.error)) \
        return loaded;
    CLASSDAY_CURL_FUNCTIONS(CLASSDAY_CURL_RESOLVE)
#undef CLASSDAY_CURL_RESOLVE
    loaded.ok = true;
    return loaded;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get(std::string* error) {
    return engine::RuntimeLibrary::Once(Load, error);
}

const CurlLibrary& Curl() {
    return engine::RuntimeLibrary::Loaded(CurlLibrary::Get(), "libcurl");
}

}  // namespace web
