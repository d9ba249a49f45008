/*
 * Allocates and frees the renderbuffers behind one offscreen framebuffer, and keeps them while
 * requests repeat the same size, sample count and depth choice. Building leaves the new
 * framebuffer bound, but a request that changes nothing leaves the binding as it was, so callers
 * bind id() themselves.
 */
#include "platform/render/gl/GlFramebuffer.h"

#include <string>

#include "platform/engine/Log.h"

namespace engine {

void GlFramebuffer::Release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zeroed names let Release run again, as it does from the destructor, without deleting a name
    // twice.
    framebuffer_ = color_ = depth_ = 0;
    width_ = height_ = samples_ = 0;
}

bool GlFramebuffer::Ensure(int width, int height, int samples, bool withDepth) {
    if (framebuffer_ && width == width_ && height == height_ && samples == samples_ && withDepth == withDepth_)
        return true;
    Release();
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    // Zero samples gives ordinary single-sampled storage, so the same call serves a resolve
    // target.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    if (withDepth) {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    width_ = width;
    height_ = height;
    samples_ = samples;
    withDepth_ = withDepth;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warning("GlFramebuffer: " + std::to_string(width) + " x " + std::to_string(height) + " with " +
                     std::to_string(samples) + " samples is not supported");
        // Also clears the size stored above, so a repeated request tries again instead of matching
        // a failed one.
        Release();
        return false;
    }
    return true;
}

}  // namespace engine
