/*
 * Writes bottom-up RGBA pixels as a PNG and picks file names that are free at the moment of
 * asking; NextPath does not create the file.
 */
#include "platform/window/Screenshot.h"

#include <stb_image_write.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "platform/engine/Log.h"

namespace engine {

bool Screenshot::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // The signs are tested first, so the casts to size_t never see a negative number.
    if (width < 1 || height < 1 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::Error("Screenshot: " + std::to_string(width) + " x " + std::to_string(height) +
                   " does not match the pixels given");
        return false;
    }
    std::error_code ec;
    const std::filesystem::path p(path);
    // With an error code this call does not throw. If the folder cannot be made, the write below
    // fails and reports it.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> topDown(rgba.size());
    // With a height of 720, output row 0 is copied from input row 719.
    for (int row = 0; row < height; ++row)
        std::copy_n(rgba.data() + static_cast<size_t>(height - 1 - row) * stride, stride,
                    topDown.data() + static_cast<size_t>(row) * stride);
    if (!stbi_write_png(path.c_str(), width, height, 4, topDown.data(), static_cast<int>(stride))) {
        Log::Error("Screenshot: cannot write " + path);
        return false;
    }
    Log::Info("Screenshot: saved " + path);
    return true;
}

std::string Screenshot::NextPath(const std::string& folder) {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::filesystem::path base = std::filesystem::path(folder) / (std::string("classday-") + stamp);
    std::string candidate = base.string() + ".png";
    // A second picture within the same second gets "-2", a third "-3".
    for (int n = 2; std::filesystem::exists(candidate); ++n)
        candidate = base.string() + "-" + std::to_string(n) + ".png";
    return candidate;
}

}  // namespace engine
