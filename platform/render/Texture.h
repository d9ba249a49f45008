#pragma once
// Base of every image a renderer can sample: still textures decoded from files, and render textures that a
// video player or a camera writes. Pixels are RGBA, 8 bits a channel, rows from the bottom up (texture
// coordinate (0, 0) is the lower-left corner), which is also the order an OpenGL upload expects.
//
// Backends cache their GPU copy by `id()` and upload again whenever `version()` moves on.
#include <cstdint>
#include <string>

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture {
public:
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;
    // Mipmaps for a Bilinear texture: it then samples the one level nearest its size on screen, without the
    // blend between two levels that Trilinear (which always has them) pays for. On a software rasteriser that
    // costs about what plain bilinear does and still keeps a minified picture from shimmering.
    bool mipChain = false;
    // The pixels are linear light already (pictures made by code), not sRGB colours: a backend then keeps them
    // as plain RGBA. A software rasteriser filters such 8-bit texels directly, where an sRGB texel is first
    // decoded to floating point; pictures that only shade a surface lose nothing by it.
    bool linear = false;

    int width() const { return width_; }
    int height() const { return height_; }
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }
    // The pixel rows (width × height × 4 bytes), or null when the texture holds no pixels.
    virtual const uint8_t* data() const = 0;

protected:
    Texture();
    void MarkUpdated() { ++version_; }

    int width_ = 0;
    int height_ = 0;

private:
    uint64_t id_;
    uint64_t version_ = 1;
};

}  // namespace engine
