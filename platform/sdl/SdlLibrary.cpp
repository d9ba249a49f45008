/*
 * Opens SDL at run time and fills one table of its entry points by name; both Get() and Sdl()
 * reach that table through the same Load().
 */
#include "platform/sdl/SdlLibrary.h"

#include "platform/engine/RuntimeLibrary.h"

namespace engine {

namespace {

// SDL 2's one ABI, whatever its minor version.
constexpr const char* kSoname = "libSDL2-2.0.so.0";

LoadedLibrary<SdlLibrary> Load() {
    LoadedLibrary<SdlLibrary> loaded;
    void* handle = RuntimeLibrary::Open(kSoname, loaded.error);
    if (!handle) return loaded;
// For GetError this looks up "SDL_GetError" into library.GetError; the first name that fails to
// resolve returns before `ok` is set, so a partly filled table never counts as loaded.
#define CLASSDAY_SDL_RESOLVE(name) \
    if (!RuntimeLibrary::Resolve(handle, kSoname, "SDL_" #name, loaded.library.name, loaded.error)) return loaded;
    CLASSDAY_SDL_FUNCTIONS(CLASSDAY_SDL_RESOLVE)
#undef CLASSDAY_SDL_RESOLVE
    loaded.ok = true;
    return loaded;
}

}  // namespace

const SdlLibrary* SdlLibrary::Get(std::string* error) {
    return RuntimeLibrary::Once(Load, error);
}

const SdlLibrary& Sdl() {
    return RuntimeLibrary::Loaded(SdlLibrary::Get(), "SDL");
}

}  // namespace engine
