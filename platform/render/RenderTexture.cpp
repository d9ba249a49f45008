/*
 * Keeps a pixel buffer whose emptiness is what marks the texture as not created. The size is fixed
 * at construction, but no pixels are allocated until Create or Write. Allocating, freeing and
 * writing each bump the version, so backends notice.
 */
#include "platform/render/RenderTexture.h"

#include <cstring>
#include <string>

#include "platform/engine/Log.h"
#include "platform/render/Texture2D.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height) {
    if (width < 1 || height < 1 || width > Texture2D::kMaxSize || height > Texture2D::kMaxSize) {
        Log::Warning("RenderTexture: invalid size " + std::to_string(width) + " x " + std::to_string(height) +
                     ", using 1 x 1");
        width = height = 1;
    }
    width_ = width;
    height_ = height;
}

void RenderTexture::Create() {
    // Leaving early keeps the present pixels and version, so a repeated call wipes nothing and
    // causes no upload.
    if (IsCreated()) return;
    pixels_.assign(byteSize(), 0);
    MarkUpdated();
}

void RenderTexture::Release() {
    if (!IsCreated()) return;
    pixels_.clear();
    // clear() alone would keep the capacity; this asks for the memory back.
    pixels_.shrink_to_fit();
    MarkUpdated();
}

bool RenderTexture::Write(const uint8_t* rgba, size_t size) {
    // The length must match exactly: a 4 x 2 texture takes 32 bytes.
    if (!rgba || size != byteSize()) {
        Log::Warning("RenderTexture: frame of " + std::to_string(size) + " bytes does not fit " +
                     std::to_string(width_) + " x " + std::to_string(height_));
        return false;
    }
    pixels_.resize(size);
    std::memcpy(pixels_.data(), rgba, size);
    MarkUpdated();
    return true;
}

}  // namespace engine
