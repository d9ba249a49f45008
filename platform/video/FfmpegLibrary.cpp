#include "platform/video/FfmpegLibrary.h"

#include "platform/engine/RuntimeLibrary.h"

namespace engine {

namespace {

#define CLASSDAY_SONAME(library, major) "lib" #library ".so." AV_STRINGIFY(major)

// Dependencies first, so each library finds the ones it needs already there.
LoadedLibrary<FfmpegLibrary> Load() {
    LoadedLibrary<FfmpegLibrary> loaded;
    struct Library {
        const char* soname;
        void* handle;
    };
    Library avutil{CLASSDAY_SONAME(avutil, LIBAVUTIL_VERSION_MAJOR), nullptr};
    Library swscale{CLASSDAY_SONAME(swscale, LIBSWSCALE_VERSION_MAJOR), nullptr};
    Library avcodec{CLASSDAY_SONAME(avcodec, LIBAVCODEC_VERSION_MAJOR), nullptr};
    Library avformat{CLASSDAY_SONAME(avformat, LIBAVFORMAT_VERSION_MAJOR), nullptr};
    for (Library* l : {&avutil, &swscale, &avcodec, &avformat})
        if (!(l->handle = RuntimeLibrary::Open(l->soname, loaded.error))) return loaded;
#define CLASSDAY_FFMPEG_RESOLVE(lib, name) \
    if (!RuntimeLibrary::Resolve(lib.handle, lib.soname, #name, loaded.library.name, loaded.error)) return loaded;
    CLASSDAY_FFMPEG_FUNCTIONS(CLASSDAY_FFMPEG_RESOLVE)
#undef CLASSDAY_FFMPEG_RESOLVE
    loaded.ok = true;
    // FFmpeg prints its own diagnostics to stderr from any thread; our callers get a message of their own for
    // every failure, so only fatal library lines are let through.
    loaded.library.av_log_set_level(AV_LOG_FATAL);
    return loaded;
}

}  // namespace

const FfmpegLibrary* FfmpegLibrary::Get(std::string* error) {
    return RuntimeLibrary::Once(Load, error);
}

}  // namespace engine
