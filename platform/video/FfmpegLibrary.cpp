#include "platform/video/FfmpegLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace engine {

namespace {

#define CLASSDAY_SONAME(library, major) "lib" #library ".so." AV_STRINGIFY(major)

struct Loaded {
    FfmpegLibrary library;
    std::string error;
    bool ok = false;
};

// Dependencies first, so each library finds the ones it needs already there.
Loaded Load() {
    Loaded loaded;
    struct Library {
        const char* soname;
        void* handle;
    };
    Library avutil{CLASSDAY_SONAME(avutil, LIBAVUTIL_VERSION_MAJOR), nullptr};
    Library swscale{CLASSDAY_SONAME(swscale, LIBSWSCALE_VERSION_MAJOR), nullptr};
    Library avcodec{CLASSDAY_SONAME(avcodec, LIBAVCODEC_VERSION_MAJOR), nullptr};
    Library avformat{CLASSDAY_SONAME(avformat, LIBAVFORMAT_VERSION_MAJOR), nullptr};
    for (Library* l : {&avutil, &swscale, &avcodec, &avformat}) {
        l->handle = ::dlopen(l->soname, RTLD_NOW | RTLD_LOCAL);
        if (!l->handle) {
            const char* why = ::dlerror();
            loaded.error = std::string("cannot load ") + l->soname + (why ? std::string(": ") + why : std::string());
            return loaded;
        }
    }
#define CLASSDAY_FFMPEG_RESOLVE(lib, name)                                                 \
    loaded.library.name = reinterpret_cast<decltype(&::name)>(::dlsym(lib.handle, #name)); \
    if (!loaded.library.name) {                                                            \
        loaded.error = std::string(lib.soname) + " has no " #name;                         \
        return loaded;                                                                     \
    }
    CLASSDAY_FFMPEG_FUNCTIONS(CLASSDAY_FFMPEG_RESOLVE)
#undef CLASSDAY_FFMPEG_RESOLVE
    loaded.ok = true;
    return loaded;
}

}  // namespace

const FfmpegLibrary* FfmpegLibrary::Get(std::string* error) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] {
        loaded = Load();
        // FFmpeg prints its own diagnostics to stderr from any thread; our callers get a message of their own
        // for every failure, so only fatal library lines are let through.
        if (loaded.ok) loaded.library.av_log_set_level(AV_LOG_FATAL);
    });
    if (!loaded.ok && error) *error = loaded.error;
    return loaded.ok ? &loaded.library : nullptr;
}

}  // namespace engine
