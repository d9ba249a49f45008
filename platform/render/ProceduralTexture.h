#pragma once
// A still texture whose pixels are made by code, the first time a backend reads them: a scene can hand out
// materials with such textures at no cost to a run that never draws (headless runs, tests), and a window pays
// for each picture once, on its first upload. The painter fills width × height RGBA pixels (rows from the
// bottom up, as every Texture) and must give the same pixels every time; they never change afterwards.
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/render/Texture.h"

namespace engine {

class ProceduralTexture final : public Texture {
public:
    using Painter = std::function<void(int width, int height, uint8_t* rgba)>;

    // A width or height outside 1..16384 is replaced by 1, as for Texture2D.
    ProceduralTexture(int width, int height, Painter painter);

    const uint8_t* data() const override;
    bool painted() const { return painted_; }

private:
    Painter painter_;
    mutable std::vector<uint8_t> pixels_;
    mutable std::once_flag once_;
    mutable bool painted_ = false;
};

}  // namespace engine
