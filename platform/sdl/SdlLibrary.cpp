#include "platform/sdl/SdlLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace engine {

namespace {

// SDL 2's one ABI, whatever its minor version.
constexpr const char* kSoname = "libSDL2-2.0.so.0";

struct Loaded {
    SdlLibrary library;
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
#define CLASSDAY_SDL_RESOLVE(name)                                                                  \
    loaded.library.name = reinterpret_cast<decltype(&::SDL_##name)>(::dlsym(handle, "SDL_" #name)); \
    if (!loaded.library.name) {                                                                     \
        loaded.error = std::string(kSoname) + " has no SDL_" #name;                                 \
        return loaded;                                                                              \
    }
    CLASSDAY_SDL_FUNCTIONS(CLASSDAY_SDL_RESOLVE)
#undef CLASSDAY_SDL_RESOLVE
    loaded.ok = true;
    return loaded;
}

}  // namespace

const SdlLibrary* SdlLibrary::Get(std::string* error) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = Load(); });
    if (!loaded.ok && error) *error = loaded.error;
    return loaded.ok ? &loaded.library : nullptr;
}

const SdlLibrary& Sdl() {
    const SdlLibrary* library = SdlLibrary::Get();
    if (!library) {
        // Only code behind a successful Get() comes here; anything else is a fault of the program.
        std::fputs("SDL used before it was loaded\n", stderr);
        std::abort();
    }
    return *library;
}

}  // namespace engine
