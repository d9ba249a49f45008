#pragma once
// A still image in memory: built pixel by pixel, or decoded from PNG or JPEG bytes (the cached house-ad
// icons and pictures, resource images), or painted on demand. Edits with SetPixel become visible to renderers
// after Apply().
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Texture.h"

namespace engine {

class Texture2D final : public Texture {
public:
    static constexpr int kMaxSize = 16384;

    // A width or height outside 1..kMaxSize is logged and replaced by 1. The pixels start transparent black.
    Texture2D(int width = 2, int height = 2);

    static constexpr int64_t kMaxPixels = int64_t{kMaxSize} * kMaxSize;

    // Decodes PNG or JPEG bytes with stb_image; the texture takes the image's own size. Bad or empty bytes
    // are logged and return false, keeping the previous size and pixels. The size an image declares is
    // checked before it is decoded: a few compressed bytes may declare a picture of gigabytes, so a side
    // outside 1..kMaxSize or more than `maxPixels` pixels is refused without decoding anything.
    bool LoadImage(const uint8_t* bytes, size_t size, int64_t maxPixels = kMaxPixels);
    bool LoadImage(const std::vector<uint8_t>& bytes, int64_t maxPixels = kMaxPixels) {
        return LoadImage(bytes.data(), bytes.size(), maxPixels);
    }

    // Defers painting to the first time the pixels are read or edited (a renderer's upload, GetPixel, SetPixel),
    // so a picture nobody shows costs nothing: headless, or until its screen first opens. The size is fixed now;
    // Reinitialize or LoadImage drop a painting not yet done.
    void PaintOnDemand(std::function<void(Texture2D&)> paint) { paint_ = std::move(paint); }
    bool paintPending() const { return static_cast<bool>(paint_); }

    // Coordinates from the lower-left corner. Reads outside the image clamp to its edge; writes outside it
    // are ignored.
    void SetPixel(int x, int y, const Color& color);
    Color GetPixel(int x, int y) const;
    // Publishes pixel edits to renderers.
    void Apply() { MarkUpdated(); }
    // New size with transparent black pixels; refused (false, logged) outside 1..kMaxSize.
    bool Reinitialize(int width, int height);
    // The RGBA bytes themselves, rows from the bottom up, for a painter that fills the whole picture at once;
    // Apply() publishes what it wrote.
    uint8_t* EditPixels() {
        PaintIfDue();
        return pixels_.data();
    }

    const std::vector<uint8_t>& pixels() const {
        PaintIfDue();
        return pixels_;
    }
    const uint8_t* data() const override { return pixels().data(); }

private:
    void PaintIfDue() const;

    std::vector<uint8_t> pixels_;
    mutable std::function<void(Texture2D&)> paint_;
};

}  // namespace engine
