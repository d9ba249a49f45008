/*
 * Fills and replaces an RGBA buffer of four bytes a pixel, from a blank size, encoded image bytes
 * or single colours. Each path that changes the size replaces the buffer with it, so the index
 * arithmetic in SetPixel and GetPixel stays in range. Reinitialize and LoadImage return false
 * before touching the texture and on success mark it updated themselves, while SetPixel leaves
 * that to Apply(). A pending painting runs before the first pixel access.
 */
#include "platform/render/Texture2D.h"

#include <stb/stb_image.h>

#include <climits>
#include <cstring>
#include <string>

#include "platform/engine/Log.h"

namespace engine {

namespace {

bool ValidSize(int w, int h) {
    return w >= 1 && h >= 1 && w <= Texture2D::kMaxSize && h <= Texture2D::kMaxSize;
}

// Rounds to the nearest step after clamping: 0.5 gives 127.5 and is stored as 128, and 1.7 is
// stored as 255.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

}  // namespace

Texture2D::Texture2D(int width, int height) {
    if (!ValidSize(width, height)) {
        Log::Warning("Texture2D: invalid size " + std::to_string(width) + " x " + std::to_string(height) +
                     ", using 1 x 1");
        width = height = 1;
    }
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
}

bool Texture2D::Reinitialize(int width, int height) {
    if (!ValidSize(width, height)) {
        Log::Warning("Texture2D: refusing size " + std::to_string(width) + " x " + std::to_string(height));
        return false;
    }
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    paint_ = nullptr;
    MarkUpdated();
    return true;
}

bool Texture2D::LoadImage(const uint8_t* bytes, size_t size, int64_t maxPixels) {
    if (!bytes || size == 0) {
        Log::Warning("Texture2D: no image data to decode");
        return false;
    }
    // stb takes the length as an int, so a larger size would be mangled by the casts below.
    if (size > static_cast<size_t>(INT_MAX)) {
        Log::Warning("Texture2D: image data too large to decode (" + std::to_string(size) + " bytes)");
        return false;
    }
    int w = 0, h = 0, channels = 0;
    auto refuse = [&] {
        Log::Warning("Texture2D: refusing an image of " + std::to_string(w) + " x " + std::to_string(h) +
                     " pixels (at most " + std::to_string(maxPixels) + " pixels and " + std::to_string(kMaxSize) +
                     " per side)");
        return false;
    };
    // ValidSize comes first, so the product is taken only for positive sides within the cap; 64
    // bits match the type of maxPixels.
    auto fits = [&] { return ValidSize(w, h) && int64_t{w} * h <= maxPixels; };
    auto couldNotDecode = [] {
        const char* reason = stbi_failure_reason();
        Log::Warning(std::string("Texture2D: could not decode image: ") + (reason ? reason : "unknown error"));
        return false;
    };
    if (!stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &channels)) return couldNotDecode();
    if (!fits()) return refuse();
    // The final 4 makes stb deliver RGBA whatever the file holds; channels still reports the
    // file's own count.
    stbi_uc* decoded = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
    if (!decoded) return couldNotDecode();
    if (!fits()) {  // the header read twice must agree; a texture never takes a size the caps refuse
        stbi_image_free(decoded);
        return refuse();
    }
    // stb gives rows from the top; textures keep them from the bottom.
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> flipped(row * static_cast<size_t>(h));
    // With h = 3, decoded row 0 lands in row 2, row 1 stays and row 2 lands in row 0.
    for (int y = 0; y < h; ++y)
        std::memcpy(flipped.data() + static_cast<size_t>(h - 1 - y) * row, decoded + static_cast<size_t>(y) * row, row);
    stbi_image_free(decoded);
    width_ = w;
    height_ = h;
    pixels_ = std::move(flipped);
    // A painting still waiting would otherwise draw over the decoded picture at the next access.
    paint_ = nullptr;
    MarkUpdated();
    return true;
}

void Texture2D::PaintIfDue() const {
    if (!paint_) return;
    // Taken first: the painter sets pixels, which would ask for it again.
    std::function<void(Texture2D&)> paint = std::move(paint_);
    // A moved-from std::function has an unspecified value, so it is cleared explicitly; otherwise
    // the nested PaintIfDue() could run it again.
    paint_ = nullptr;
    // Painting finishes the texture's construction, so it may run behind a const reader.
    paint(const_cast<Texture2D&>(*this));
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    // Painting first keeps this edit on top of the picture. It happens even when the coordinates
    // turn out to lie outside.
    PaintIfDue();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

Color Texture2D::GetPixel(int x, int y) const {
    PaintIfDue();
    // Sides are at least 1, so the clamp range is never empty.
    x = Mathf::Clamp(x, 0, width_ - 1);
    y = Mathf::Clamp(y, 0, height_ - 1);
    const uint8_t* p =
        pixels_.data() + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

}  // namespace engine
