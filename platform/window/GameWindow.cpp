/*
 * Opens an SDL window with an OpenGL context and wraps the calls made on the pair. Open tries
 * desktop OpenGL first and OpenGL ES second, with a new window for each try, and hands out an
 * object only when both window and context exist and the context is current. Within a frame,
 * ReadPixels belongs between drawing and Swap, because the back buffer's content is undefined
 * after a swap.
 */
#include "platform/window/GameWindow.h"

#include <epoxy/gl.h>

#include "platform/engine/Log.h"
#include "platform/sdl/SdlLibrary.h"

namespace engine {

namespace {

// Must run before CreateWindow, since SDL chooses the window's pixel format from these attributes.
// The reset drops what an earlier attempt has set.
void RequestContext(bool gles) {
    const SdlLibrary& sdl = Sdl();
    sdl.GL_ResetAttributes();
    sdl.GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    sdl.GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    sdl.GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    sdl.GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // With depth the renderer draws the 3D view straight into the window whenever the quality level needs no
    // offscreen pass (full resolution, no anti-aliasing), which saves a full-screen copy each frame.
    sdl.GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    sdl.GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    sdl.GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    sdl.GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    sdl.GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const WindowSettings& s, std::string* error) {
    const SdlLibrary& sdl = Sdl();
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<GameWindow> w(new GameWindow());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    for (bool gles : {false, true}) {
        RequestContext(gles);
        w->window_ =
            sdl.CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
        // Only a refused context leads on to the ES attempt; a failed window ends the loop and is
        // reported below.
        if (!w->window_) break;
        w->context_ = sdl.GL_CreateContext(w->window_);
        if (w->context_) {
            w->gles_ = gles;
            break;
        }
        Log::Info(std::string("GameWindow: no ") + (gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core") +
                  " context: " + sdl.GetError());
        // The window was made for the attributes that just failed, so the next try needs a new
        // one. Clearing the pointer keeps the destructor from destroying it again.
        sdl.DestroyWindow(w->window_);
        w->window_ = nullptr;
    }
    if (!w->window_ || !w->context_) {
        if (error) *error = std::string("cannot open an OpenGL window: ") + sdl.GetError();
        return nullptr;
    }
    sdl.GL_MakeCurrent(w->window_, w->context_);
    sdl.GL_SetSwapInterval(0);  // the frame pacer keeps the rate
    return w;
}

GameWindow::~GameWindow() {
    // The context goes before the window it was made for. Both are null when Open gave up.
    if (context_) Sdl().GL_DeleteContext(context_);
    if (window_) Sdl().DestroyWindow(window_);
}

uint32_t GameWindow::id() const {
    return Sdl().GetWindowID(window_);
}

void GameWindow::DrawableSize(int& width, int& height) const {
    Sdl().GL_GetDrawableSize(window_, &width, &height);
}

void GameWindow::WindowSize(int& width, int& height) const {
    Sdl().GetWindowSize(window_, &width, &height);
}

bool GameWindow::fullscreen() const {
    // SDL's desktop flag includes the plain fullscreen bit, so this is true for either kind of
    // fullscreen.
    return (Sdl().GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void GameWindow::SetFullscreen(bool fullscreen) {
    if (Sdl().SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning(std::string("GameWindow: cannot change fullscreen: ") + Sdl().GetError());
}

bool GameWindow::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    DrawableSize(width, height);
    if (width < 1 || height < 1) return false;
    rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    // Drains errors left by earlier drawing, so that the final check speaks only for this read.
    while (glGetError() != GL_NO_ERROR) {
    }
    // The read binding, read buffer and pack alignment stay as set here after the call.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Alpha is byte 3 of each pixel; blending may have left it below 255, which would make a saved
    // picture translucent.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return glGetError() == GL_NO_ERROR;
}

void GameWindow::Swap() {
    Sdl().GL_SwapWindow(window_);
}

}  // namespace engine
