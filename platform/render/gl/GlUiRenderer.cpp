/*
 * Turns a canvas's draw items into one vertex and index buffer and draws it in as few calls as the
 * item order allows. Draw first walks the items, laying out text and appending triangles, while
 * AddSegment notes where the mode or texture changes; then it uploads both buffers and issues one
 * call per segment. Texture and font page uploads happen during the walk, before the canvas's
 * first draw call. Initialize must have succeeded beforehand, and blending, depth test and target
 * framebuffer are left as the caller set them.
 */
#include "platform/render/gl/GlUiRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/gl/GlShaders.h"
#include "platform/render/gl/TextLayout.h"

namespace engine {

namespace {

// A fader at rest or a hidden plate: blending it changes no pixel, yet on a software rasteriser a screen-sized
// one costs as much as shading the screen.
bool Invisible(const UIDrawItem& item) {
    // One corner with some alpha keeps the item, since the colour is interpolated across its
    // triangles.
    return std::all_of(item.vertices.begin(), item.vertices.end(), [](const UIVertex& v) { return v.color.a <= 0; });
}

}  // namespace

GlUiRenderer::~GlUiRenderer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (!pageTextures_.empty()) glDeleteTextures(static_cast<GLsizei>(pageTextures_.size()), pageTextures_.data());
}

bool GlUiRenderer::Initialize(bool gles) {
    // Comes first, so that a refused shader returns before any buffer is created.
    if (!program_.Build("ui", glsl::kUiVertex, glsl::kUiFragment, gles)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The index buffer binding is stored in the vertex array, unlike the GL_ARRAY_BUFFER one. That
    // is why Draw binds the vertex buffer again but not this one.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

// Opens a segment at firstIndex, which must be the index count before the item's own indices are
// added. Only neighbours merge, so later items still cover earlier ones. A segment's length is
// known once the next one opens: an image from index 0 followed by text from index 6 is closed
// with 6 indices. Draw closes the last.
void GlUiRenderer::AddSegment(int mode, GLuint texture, size_t firstIndex) {
    if (!segments_.empty() && segments_.back().mode == mode && segments_.back().texture == texture) return;
    if (!segments_.empty()) segments_.back().indexCount = firstIndex - segments_.back().firstIndex;
    segments_.push_back({mode, texture, firstIndex, 0});
}

GLuint GlUiRenderer::FontPage(int page) {
    const auto& pages = fonts_.pages();
    // Names are created for all new pages at once, with version 0 recorded; the storage follows
    // below when a page is asked for and its version differs.
    while (pageTextures_.size() < pages.size()) {
        GLuint tex = 0;
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        pageTextures_.push_back(tex);
        pageVersions_.push_back(0);
    }
    const auto p = static_cast<size_t>(page);
    if (pageVersions_[p] != pages[p].version) {
        glBindTexture(GL_TEXTURE_2D, pageTextures_[p]);
        // Coverage is one byte per texel with no padding between rows, whereas GL by default
        // expects rows to start on multiples of four bytes.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontLibrary::kPageSize, FontLibrary::kPageSize, 0, GL_RED,
                     GL_UNSIGNED_BYTE, pages[p].pixels.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        pageVersions_[p] = pages[p].version;
    }
    return pageTextures_[p];
}

void GlUiRenderer::AppendText(const UIDrawItem& item, bool overlay) {
    // Screen pixels per local unit along the item's x axis; world-space canvases get a fixed crispness.
    float ppu = overlay ? glm::length(Vector3(item.localToWorld[0])) : 0.0f;
    // World-space text is rasterised at about 32 pixels per font size, and never below one pixel
    // per unit: size 16 gives 2, size 64 gives 1. Overlay text lands here too when its x axis has
    // collapsed to zero length.
    if (!overlay || !(ppu > 0)) ppu = item.fontSize > 0 ? std::max(1.0f, 32.0f / item.fontSize) : 1.0f;
    TextLayoutResult layout = LayoutText(fonts_, item, ppu);
    for (const TextQuad& q : layout.quads) {
        // Pages are made as glyphs are placed, so ask for the texture after the layout.
        AddSegment(2, FontPage(q.page), indices_.size());
        const auto base = static_cast<uint32_t>(vertices_.size());
        const Vector2 corners[4] = {{q.min.x, q.min.y}, {q.min.x, q.max.y}, {q.max.x, q.max.y}, {q.max.x, q.min.y}};
        const Vector2 uvs[4] = {{q.uvTopLeft.x, q.uvBottomRight.y},
                                {q.uvTopLeft.x, q.uvTopLeft.y},
                                {q.uvBottomRight.x, q.uvTopLeft.y},
                                {q.uvBottomRight.x, q.uvBottomRight.y}};
        for (int k = 0; k < 4; ++k) {
            // Transformed here rather than in the shader, so that text and images with different
            // transforms can share one buffer.
            const Vector4 w = item.localToWorld * Vector4(corners[k], 0.0f, 1.0f);
            vertices_.push_back({w.x, w.y, w.z, uvs[k].x, uvs[k].y, q.color.r, q.color.g, q.color.b, q.color.a});
        }
        // Two triangles over the shared diagonal from corner 0 to corner 2; with base 8 they are
        // 8, 9, 10 and 8, 10, 11.
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
    }
}

int GlUiRenderer::Draw(const UICanvasBatch& batch, GlTextureCache& textures, int64_t frame) {
    vertices_.clear();
    indices_.clear();
    segments_.clear();
    for (const UIDrawItem& item : batch.items) {
        if (item.kind == UIDrawItem::Kind::Text) {
            if (!item.runs.empty()) AppendText(item, batch.overlay);
            continue;
        }
        if (item.vertices.empty() || item.indices.empty() || Invisible(item)) continue;
        const GLuint tex = item.texture ? textures.Get(*item.texture, frame) : 0;
        // Get returns 0 for an empty texture, and the item is then drawn in its plain vertex
        // colours.
        AddSegment(tex ? 1 : 0, tex, indices_.size());
        const auto base = static_cast<uint32_t>(vertices_.size());
        for (const UIVertex& v : item.vertices)
            vertices_.push_back(
                {v.position.x, v.position.y, v.position.z, v.uv.x, v.uv.y, v.color.r, v.color.g, v.color.b, v.color.a});
        for (uint32_t i : item.indices)
            if (i < item.vertices.size()) indices_.push_back(base + i);
    }
    if (segments_.empty() || indices_.empty()) return 0;
    // AddSegment closes a segment only when another follows, so the last one still has a count of
    // 0 and would be skipped below.
    segments_.back().indexCount = indices_.size() - segments_.back().firstIndex;

    program_.Use();
    program_.Set("uViewProjection", batch.viewProjection);
    program_.Set("uTexture", 0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Giving the buffer a whole new store each time lets the driver keep the old one for draws
    // still under way, instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)), indices_.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    int calls = 0;
    for (const Segment& s : segments_) {
        if (s.indexCount == 0) continue;
        program_.Set("uMode", s.mode);
        glBindTexture(GL_TEXTURE_2D, s.texture);
        // The offset into the index buffer is in bytes: a segment starting at index 6 begins at
        // byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(s.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(s.firstIndex * sizeof(uint32_t)));
        ++calls;
    }
    glBindVertexArray(0);
    return calls;
}

}  // namespace engine
