#pragma once
// GPU copies of textures, keyed by the texture's id and uploaded again when its version moves on (a video
// frame, an edited image). Colour textures are stored as sRGB so that sampling returns linear light (those
// marked `linear` hold linear light already and are stored as they are). A
// render texture that a camera draws into gets a framebuffer on the same GPU texture; its pixels then live
// on the GPU and are only replaced from memory when something writes new ones there. (The shaders encode
// sRGB themselves and desktop GL leaves sRGB framebuffer writes alone; on OpenGL ES, which always encodes
// into sRGB attachments, camera targets will need plain RGBA8.)
#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>

#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"

namespace engine {

class GlTextureCache {
public:
    struct RenderTarget {
        GLuint framebuffer = 0;
        int width = 0, height = 0;
    };

    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The texture's GPU name, uploaded if needed; 0 for an empty texture.
    GLuint Get(const Texture& texture, int64_t frame);
    // A framebuffer (colour: the texture, plus a depth buffer) for a camera drawing into `texture`.
    RenderTarget TargetFor(const RenderTexture& texture, int64_t frame);
    void Evict(int64_t frame, int64_t frames);

private:
    struct Entry {
        GLuint texture = 0;
        GLuint framebuffer = 0, depth = 0;
        int width = 0, height = 0;
        uint64_t version = 0;
        bool mipmaps = false;
        int64_t lastUsedFrame = 0;
    };
    Entry& Ensure(const Texture& texture, int64_t frame);
    static void Free(Entry& e);
    std::unordered_map<uint64_t, Entry> entries_;
};

}  // namespace engine
