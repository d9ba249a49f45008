#pragma once
// Saving what the window shows. Pixels come from OpenGL as RGBA rows from the bottom up; PNG files store
// rows from the top, so rows are flipped on the way out. Parent folders are made as needed.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Screenshot {
public:
    // False (logged) when the size does not match the pixels or the file cannot be written.
    static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaBottomUp);
    // A fresh file name for the screenshot key: "<folder>/classday-YYYYMMDD-HHMMSS[-n].png".
    static std::string NextPath(const std::string& folder);
};

}  // namespace engine
