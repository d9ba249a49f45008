#pragma once
// A texture that something else draws into every frame: a video player writes its decoded frames here and
// the user interface shows it through a raw image; the renderer may also target it from a camera.
// Release() frees the pixels (the owner is done with it); the next Create() or Write() allocates them again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/Texture.h"

namespace engine {

class RenderTexture final : public Texture {
public:
    // A width or height outside 1..16384 is logged and replaced by 1.
    RenderTexture(int width, int height);

    bool IsCreated() const { return !pixels_.empty(); }
    void Create();
    void Release();

    // Replaces the whole image with `size` bytes of RGBA rows from the bottom up. A buffer of the wrong
    // length is logged and ignored, keeping the previous frame.
    bool Write(const uint8_t* rgba, size_t size);

    const uint8_t* data() const override { return pixels_.empty() ? nullptr : pixels_.data(); }
    size_t byteSize() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4; }

private:
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
