#pragma once
// The fonts the user interface is drawn with, rasterised with stb_truetype into shared glyph atlas pages
// (one byte of coverage per pixel). A font is asked for by the name a Text uses ("DejaVuSans") and a style;
// its file is found in the search folders (the game's resources/fonts first, then the system's DejaVu
// folder), and a name without a file falls back to DejaVu Sans, logged once. Glyphs are rasterised on first
// use at the pixel size they are drawn at, so text stays sharp at every canvas scale.
//
// Nothing here touches OpenGL: the backend uploads pages whose version moved on. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace engine {

struct FontGlyph {
    int page = -1;         // -1: nothing to draw (a space)
    float x0 = 0, y0 = 0;  // bitmap corners in pixels from the pen position on the baseline, y up
    float x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0;  // atlas coordinates of the (x0, y1) top-left corner
    float u1 = 0, v1 = 0;  // and of the (x1, y0) bottom-right corner
    float advance = 0;     // pixels
};

struct FontMetrics {
    float ascent = 0;   // pixels above the baseline
    float descent = 0;  // pixels below it, negative
    float lineGap = 0;
    float lineHeight() const { return ascent - descent + lineGap; }
};

struct FontAtlasPage {
    std::vector<uint8_t> pixels;  // kPageSize × kPageSize, rows from the top
    uint64_t version = 1;
};

class FontLibrary {
public:
    static constexpr int kPageSize = 1024;
    static constexpr int kMinPixelSize = 4;
    static constexpr int kMaxPixelSize = 256;
    static constexpr const char* kSystemFontDirectory = "/usr/share/fonts/truetype/dejavu";
    static constexpr const char* kFallbackFont = "DejaVuSans";

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Searched before the folders added earlier and before the system folder.
    void AddSearchDirectory(const std::string& directory);

    // A face index for a font name and style, or -1 when not even the fallback font can be read.
    int FaceFor(const std::string& fontName, bool bold, bool italic);
    FontMetrics Metrics(int face, int pixelSize);
    // The glyph of a code point at a pixel size; null for an unknown face. A code point the font lacks gives
    // the font's missing-glyph box.
    const FontGlyph* Glyph(int face, int pixelSize, uint32_t codepoint);
    float Kerning(int face, int pixelSize, uint32_t left, uint32_t right);

    const std::vector<FontAtlasPage>& pages() const { return pages_; }

private:
    struct Face;
    Face* LoadFace(const std::string& file);
    std::string FindFile(const std::string& fileStem) const;
    bool Place(int width, int height, int& page, int& x, int& y);

    std::vector<std::string> directories_;
    std::vector<std::unique_ptr<Face>> faces_;
    std::map<std::tuple<std::string, bool, bool>, int> faceByName_;
    std::map<std::tuple<int, int, uint32_t>, FontGlyph> glyphs_;
    std::set<std::string> warned_;
    std::vector<FontAtlasPage> pages_;
    // Shelf packing on the last page.
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace engine
