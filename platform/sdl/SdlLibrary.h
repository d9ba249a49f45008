#pragma once
// SDL2's entry points, opened with dlopen when the first window or sound device is opened rather than linked
// into the program: SDL and the display, sound and input libraries it brings are most of what the loader
// would otherwise spend on starting a headless run, which opens none of them.
//
// The library is looked up by the soname of the ABI these headers describe; it stays loaded until the
// process ends. Only the window, the SDL input backend and the SDL sound backend use it.
#include <SDL.h>

#include <string>

namespace engine {

#define CLASSDAY_SDL_FUNCTIONS(X) \
    X(GetError)                   \
    X(SetHint)                    \
    X(WasInit)                    \
    X(InitSubSystem)              \
    X(QuitSubSystem)              \
    X(PollEvent)                  \
    X(WaitEventTimeout)           \
    X(SetClipboardText)           \
    X(SetRelativeMouseMode)       \
    X(CreateWindow)               \
    X(DestroyWindow)              \
    X(GetWindowID)                \
    X(GetWindowSize)              \
    X(GetWindowFlags)             \
    X(SetWindowFullscreen)        \
    X(GL_ResetAttributes)         \
    X(GL_SetAttribute)            \
    X(GL_CreateContext)           \
    X(GL_DeleteContext)           \
    X(GL_MakeCurrent)             \
    X(GL_SetSwapInterval)         \
    X(GL_GetDrawableSize)         \
    X(GL_SwapWindow)              \
    X(OpenAudioDevice)            \
    X(CloseAudioDevice)           \
    X(PauseAudioDevice)           \
    X(GetCurrentAudioDriver)      \
    X(GameControllerOpen)         \
    X(GameControllerClose)        \
    X(GameControllerGetJoystick)  \
    X(GameControllerGetAxis)      \
    X(GameControllerGetButton)    \
    X(JoystickInstanceID)

class SdlLibrary {
public:
    // The loaded entry points, or null with `error` saying what is missing; loaded once, from any thread.
    static const SdlLibrary* Get(std::string* error = nullptr);

#define CLASSDAY_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
    CLASSDAY_SDL_FUNCTIONS(CLASSDAY_SDL_POINTER)
#undef CLASSDAY_SDL_POINTER
};

// The loaded library, for code that runs only once a window or device has been opened through Get().
const SdlLibrary& Sdl();

}  // namespace engine
