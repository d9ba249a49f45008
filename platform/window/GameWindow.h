#pragma once
// The desktop window and its OpenGL context, on SDL2. It asks for an OpenGL 3.3 core context and falls
// back to OpenGL ES 3.0 where only that is offered; the renderer is told which it got. Everything the game
// sees of the window (its size in pixels, its events) goes through WindowHost.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct WindowSettings {
    std::string title = "Classday";
    int width = 1280;  // in screen coordinates; the drawable may be larger on high-DPI screens
    int height = 720;
    bool fullscreen = false;
    bool resizable = true;
};

class GameWindow {
public:
    // Needs SDL's video subsystem. Null, with the reason in `error`, when no window or context can be had.
    static std::unique_ptr<GameWindow> Open(const WindowSettings& settings, std::string* error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    uint32_t id() const;
    bool gles() const { return gles_; }
    void DrawableSize(int& width, int& height) const;
    void WindowSize(int& width, int& height) const;

    bool fullscreen() const;
    void SetFullscreen(bool fullscreen);

    // The frame just drawn (the back buffer, before Swap) as RGBA rows from the bottom up, alpha opaque.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
    void Swap();

private:
    GameWindow() = default;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool gles_ = false;
};

}  // namespace engine
