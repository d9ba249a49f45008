#pragma once
// An offscreen framebuffer the 3D view is drawn into: colour and depth renderbuffers, multisampled when
// anti-aliasing is on. Drawing offscreen is what lets the view run at a lower resolution than the window
// (the quality levels' resolution scale) and resolve its samples before the interface is drawn on top.
#include <epoxy/gl.h>

namespace engine {

class GlFramebuffer {
public:
    GlFramebuffer() = default;
    ~GlFramebuffer() { Release(); }
    GlFramebuffer(const GlFramebuffer&) = delete;
    GlFramebuffer& operator=(const GlFramebuffer&) = delete;

    // (Re)creates the buffers when the size or sample count changed. False when the driver refuses the
    // combination (logged); the caller then asks again with fewer samples.
    bool Ensure(int width, int height, int samples, bool withDepth);
    void Release();

    GLuint id() const { return framebuffer_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }

private:
    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0;
    bool withDepth_ = false;
};

}  // namespace engine
