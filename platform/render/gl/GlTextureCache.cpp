/*
 * Keeps one GPU texture per texture id and brings it up to date on request. Both Get and TargetFor
 * go through Ensure, which stamps the entry with the frame, rebuilds it after a size change and
 * uploads when the version differs; TargetFor then adds a framebuffer and depth buffer to the same
 * entry. Evict relies on those stamps to drop what has gone unused. Calls that create or delete GL
 * objects need the context to be current, and that includes the destructor.
 */
#include "platform/render/gl/GlTextureCache.h"

#include "platform/engine/Log.h"

namespace engine {

GlTextureCache::~GlTextureCache() {
    for (auto& [id, e] : entries_) Free(e);
}

void GlTextureCache::Free(Entry& e) {
    if (e.framebuffer) glDeleteFramebuffers(1, &e.framebuffer);
    if (e.depth) glDeleteRenderbuffers(1, &e.depth);
    if (e.texture) glDeleteTextures(1, &e.texture);
    // Zeroed names are what make Ensure and TargetFor build the objects anew.
    e = Entry{};
}

GlTextureCache::Entry& GlTextureCache::Ensure(const Texture& texture, int64_t frame) {
    Entry& e = entries_[texture.id()];
    e.lastUsedFrame = frame;
    const bool resized = e.texture && (e.width != texture.width() || e.height != texture.height());
    // The framebuffer goes too, as its depth buffer has the old size. Free also wipes the frame
    // stamp, which must be set again or Evict would take the entry for a long unused one.
    if (resized) {
        Free(e);
        e.lastUsedFrame = frame;
    }
    // Tested apart from the version, because a new entry's version of 0 might equal the texture's
    // own.
    const bool fresh = e.texture == 0;
    if (!fresh && e.version == texture.version()) return e;

    if (fresh) glGenTextures(1, &e.texture);
    glBindTexture(GL_TEXTURE_2D, e.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const uint8_t* pixels = texture.data();
    // Without pixels in memory, a new texture still gets its storage, ready to be drawn into,
    // while an existing one keeps what the GPU holds.
    if (fresh || pixels) {
        // Rows are bottom-up in memory, which is the order OpenGL expects.
        glTexImage2D(GL_TEXTURE_2D, 0, texture.linear ? GL_RGBA8 : GL_SRGB8_ALPHA8, texture.width(), texture.height(),
                     0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    const bool trilinear = texture.filterMode == FilterMode::Trilinear;
    const bool mip = trilinear || (texture.mipChain && texture.filterMode == FilterMode::Bilinear);
    if (mip && pixels) glGenerateMipmap(GL_TEXTURE_2D);
    const GLint mag = texture.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    // A mipmap filter on a texture that has only its base level makes it incomplete, and it would
    // sample as black; hence plain linear when no mipmaps were generated.
    const GLint min = texture.filterMode == FilterMode::Point ? GL_NEAREST
                      : !(mip && pixels)                      ? GL_LINEAR
                      : trilinear                             ? GL_LINEAR_MIPMAP_LINEAR
                                                              : GL_LINEAR_MIPMAP_NEAREST;
    const GLint wrap = texture.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    e.width = texture.width();
    e.height = texture.height();
    e.version = texture.version();
    e.mipmaps = mip && pixels;
    return e;
}

GLuint GlTextureCache::Get(const Texture& texture, int64_t frame) {
    if (texture.width() < 1 || texture.height() < 1) return 0;
    return Ensure(texture, frame).texture;
}

GlTextureCache::RenderTarget GlTextureCache::TargetFor(const RenderTexture& texture, int64_t frame) {
    Entry& e = Ensure(texture, frame);
    // Made on first use and again after a resize. Only this path binds the framebuffer, so callers
    // must bind the returned one themselves.
    if (!e.framebuffer) {
        glGenFramebuffers(1, &e.framebuffer);
        glGenRenderbuffers(1, &e.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, e.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, e.width, e.height);
        glBindFramebuffer(GL_FRAMEBUFFER, e.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, e.texture, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, e.depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Warning("GlTextureCache: render texture '" + texture.name + "' cannot be drawn into");
    }
    return {e.framebuffer, e.width, e.height};
}

void GlTextureCache::Evict(int64_t frame, int64_t frames) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // An entry idle for exactly `frames` frames stays: at frame 100 with a limit of 60, one
        // last used at 40 is kept and one at 39 is freed.
        if (frame - it->second.lastUsedFrame > frames) {
            Free(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
