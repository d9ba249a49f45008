#pragma once
// Draws the user interface's canvases: the ready-made triangles of images and fills, and text laid out with
// the FontLibrary. Items keep their order (later on top); consecutive items on the same texture share one
// draw call. Overlay canvases draw in screen pixels without depth; world-space canvases are drawn into the
// 3D view and tested against its depth.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/UIDrawList.h"
#include "platform/render/gl/FontLibrary.h"
#include "platform/render/gl/GlShaderProgram.h"
#include "platform/render/gl/GlTextureCache.h"

namespace engine {

class GlUiRenderer {
public:
    GlUiRenderer() = default;
    ~GlUiRenderer();
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;

    bool Initialize(bool gles);
    FontLibrary& fonts() { return fonts_; }

    // Draws one canvas into the bound framebuffer and viewport. Returns the draw calls made.
    int Draw(const UICanvasBatch& batch, GlTextureCache& textures, int64_t frame);

private:
    struct Vertex {
        float x, y, z, u, v, r, g, b, a;
    };
    struct Segment {
        int mode;  // 0 colour, 1 texture, 2 glyphs
        GLuint texture;
        size_t firstIndex, indexCount;
    };
    void AddSegment(int mode, GLuint texture, size_t firstIndex);
    void AppendText(const UIDrawItem& item, bool overlay);
    GLuint FontPage(int page);

    GlShaderProgram program_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    FontLibrary fonts_;
    std::vector<GLuint> pageTextures_;
    std::vector<uint64_t> pageVersions_;
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Segment> segments_;
};

}  // namespace engine
