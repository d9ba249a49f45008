/*
 * Fixes the size at construction but allocates and paints the pixels on the first data() call;
 * later calls return the same buffer.
 */
#include "platform/render/ProceduralTexture.h"

#include <utility>

#include "platform/render/Texture2D.h"

namespace engine {

namespace {
int Side(int v) {
    return v >= 1 && v <= Texture2D::kMaxSize ? v : 1;
}
}  // namespace

ProceduralTexture::ProceduralTexture(int width, int height, Painter painter) : painter_(std::move(painter)) {
    width_ = Side(width);
    height_ = Side(height);
}

const uint8_t* ProceduralTexture::data() const {
    // Concurrent first readers wait here until one has finished painting.
    std::call_once(once_, [this] {
        // Without a painter the picture stays opaque white.
        pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 255);
        if (painter_) painter_(width_, height_, pixels_.data());
        painted_ = true;
    });
    return pixels_.data();
}

}  // namespace engine
