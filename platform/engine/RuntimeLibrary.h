#pragma once
// Opening a shared library at run time and taking its entry points, for the libraries the game loads only
// when it first needs them (SDL, libcurl, FFmpeg): linked, their loading would be most of a headless start.
// Each library's own file lists its entry points and says when it is opened; this is the part they share.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace engine {

// What a library's loader fills: every entry point, or the first thing that was missing.
template <class Library>
struct LoadedLibrary {
    Library library;
    std::string error;
    bool ok = false;
};

class RuntimeLibrary {
public:
    // The library's handle, or null with `error` saying why it cannot be loaded.
    static void* Open(const char* soname, std::string& error) {
        void* handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = ::dlerror();
            error = std::string("cannot load ") + soname + (why ? std::string(": ") + why : std::string());
        }
        return handle;
    }

    // Points `entry` at the library's `name`; false with `error` when the library has no such symbol.
    template <class Function>
    static bool Resolve(void* handle, const char* soname, const char* name, Function*& entry, std::string& error) {
        entry = reinterpret_cast<Function*>(::dlsym(handle, name));
        if (!entry) error = std::string(soname) + " has no " + name;
        return entry != nullptr;
    }

    // The entry points, loaded by `load` at the first call of the process (from any thread, once), or null
    // with `error` saying what is missing. The library stays loaded until the process ends.
    template <class Library>
    static const Library* Once(LoadedLibrary<Library> (*load)(), std::string* error) {
        static std::once_flag once;
        static LoadedLibrary<Library> loaded;
        std::call_once(once, [load] { loaded = load(); });
        if (!loaded.ok && error) *error = loaded.error;
        return loaded.ok ? &loaded.library : nullptr;
    }

    // For code that runs only behind a successful load: anything else is a fault of the program.
    template <class Library>
    static const Library& Loaded(const Library* library, const char* what) {
        if (!library) {
            std::fprintf(stderr, "%s used before it was loaded\n", what);
            std::abort();
        }
        return *library;
    }
};

}  // namespace engine
