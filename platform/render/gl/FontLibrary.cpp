/*
 * Turns font names and characters into glyph rectangles on shared atlas pages. FaceFor resolves a
 * name and style to a face index, loading the file through FindFile and LoadFace when it is new;
 * Metrics, Kerning and Glyph take that index and answer one out of range with a default, zero or
 * null. Glyph rasterizes on first request, with Place finding the room, and answers from its cache
 * afterwards.
 */
#include "platform/render/gl/FontLibrary.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/engine/Log.h"

namespace engine {

struct FontLibrary::Face {
    // The stb font info points into this buffer, so the bytes must stay in place as long as `info`
    // is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    std::string file;
};

namespace {

// DejaVu's file names for the four styles of a family.
std::string StyledStem(const std::string& name, bool bold, bool italic) {
    if (!bold && !italic) return name;
    const bool serif = name.find("Serif") != std::string::npos;
    const char* suffix = bold && italic ? (serif ? "-BoldItalic" : "-BoldOblique")
                         : bold         ? "-Bold"
                                        : (serif ? "-Italic" : "-Oblique");
    return name + suffix;
}

}  // namespace

FontLibrary::FontLibrary() = default;
// Defined here, where Face is complete, because destroying the owned faces needs its full
// definition.
FontLibrary::~FontLibrary() = default;

void FontLibrary::AddSearchDirectory(const std::string& directory) {
    // The directory added last is searched first. Names already resolved keep their cached face.
    directories_.insert(directories_.begin(), directory);
}

std::string FontLibrary::FindFile(const std::string& stem) const {
    std::vector<std::string> dirs = directories_;
    dirs.emplace_back(kSystemFontDirectory);
    for (const std::string& dir : dirs) {
        for (const char* ext : {".ttf", ".otf"}) {
            std::filesystem::path p = std::filesystem::path(dir) / (stem + ext);
            // With an error code, a path that cannot be examined counts as missing instead of
            // throwing.
            std::error_code ec;
            if (std::filesystem::is_regular_file(p, ec)) return p.string();
        }
    }
    return {};
}

FontLibrary::Face* FontLibrary::LoadFace(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    auto face = std::make_unique<Face>();
    face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    face->file = file;
    const int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
    if (face->data.empty() || offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
        Log::Warning("FontLibrary: '" + file + "' is not a readable font");
        return nullptr;
    }
    faces_.push_back(std::move(face));
    return faces_.back().get();
}

int FontLibrary::FaceFor(const std::string& fontName, bool bold, bool italic) {
    const auto key = std::make_tuple(fontName, bold, italic);
    if (auto it = faceByName_.find(key); it != faceByName_.end()) return it->second;

    int index = -1;
    // The styled file first, then the plain one of the family, then the fallback family.
    std::vector<std::string> stems = {StyledStem(fontName, bold, italic), fontName};
    if (fontName != kFallbackFont) {
        stems.push_back(StyledStem(kFallbackFont, bold, italic));
        stems.emplace_back(kFallbackFont);
    }
    for (size_t i = 0; i < stems.size() && index < 0; ++i) {
        std::string file = FindFile(stems[i]);
        if (file.empty()) continue;
        // Different names or styles may end at the same file; they then share one face, and with
        // it its cached glyphs.
        for (size_t f = 0; f < faces_.size(); ++f)
            if (faces_[f]->file == file) index = static_cast<int>(f);
        if (index < 0 && LoadFace(file)) index = static_cast<int>(faces_.size()) - 1;
        // The first two stems belong to the requested family, so a match from the third on is the
        // fallback and is reported once per name.
        if (index >= 0 && i >= 2 && warned_.insert(fontName).second)
            Log::Warning("FontLibrary: no font file for '" + fontName + "'; using " + kFallbackFont);
    }
    if (index < 0 && warned_.insert("\x01" + fontName).second)
        Log::Error("FontLibrary: no font file for '" + fontName + "' nor for " + kFallbackFont);
    // Failures are cached as -1 too, so a missing font does not go back to the disk at every
    // request.
    faceByName_[key] = index;
    return index;
}

FontMetrics FontLibrary::Metrics(int face, int pixelSize) {
    FontMetrics m;
    if (face < 0 || face >= static_cast<int>(faces_.size())) return m;
    const stbtt_fontinfo& info = faces_[static_cast<size_t>(face)]->info;
    // Scales so that the em square is pixelSize high: in a font of 2048 units per em at 16 pixels,
    // an ascent of 1900 becomes about 14.8.
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    m.ascent = static_cast<float>(ascent) * scale;
    m.descent = static_cast<float>(descent) * scale;
    m.lineGap = static_cast<float>(gap) * scale;
    return m;
}

float FontLibrary::Kerning(int face, int pixelSize, uint32_t left, uint32_t right) {
    if (face < 0 || face >= static_cast<int>(faces_.size())) return 0.0f;
    const stbtt_fontinfo& info = faces_[static_cast<size_t>(face)]->info;
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&info, static_cast<int>(left), static_cast<int>(right))) *
           scale;
}

bool FontLibrary::Place(int width, int height, int& page, int& x, int& y) {
    // Glyphs are packed left to right on shelves as high as their tallest cell. The empty pixel on
    // each side keeps texture filtering from picking up a neighbour: a 10 by 14 glyph takes 12 by
    // 16, and on a new page it lands at (1, 1) with the next one at x = 13.
    constexpr int kPad = 1;
    if (width + 2 * kPad > kPageSize || height + 2 * kPad > kPageSize) return false;
    auto newPage = [&] {
        pages_.push_back({std::vector<uint8_t>(static_cast<size_t>(kPageSize) * kPageSize, 0), 1});
        shelfX_ = shelfY_ = shelfHeight_ = 0;
    };
    if (pages_.empty()) newPage();
    if (shelfX_ + width + 2 * kPad > kPageSize) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    // Checked after the wrap, since that may move the shelf too low; older pages are not tried
    // again.
    if (shelfY_ + height + 2 * kPad > kPageSize) newPage();
    page = static_cast<int>(pages_.size()) - 1;
    x = shelfX_ + kPad;
    y = shelfY_ + kPad;
    shelfX_ += width + 2 * kPad;
    shelfHeight_ = std::max(shelfHeight_, height + 2 * kPad);
    return true;
}

const FontGlyph* FontLibrary::Glyph(int face, int pixelSize, uint32_t codepoint) {
    if (face < 0 || face >= static_cast<int>(faces_.size())) return nullptr;
    // Clamped before the key is built, so sizes beyond a limit share one entry.
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    const auto key = std::make_tuple(face, pixelSize, codepoint);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;

    const stbtt_fontinfo& info = faces_[static_cast<size_t>(face)]->info;
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    // A code point the font lacks gives glyph 0, its missing-character shape.
    const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
    FontGlyph g;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
    g.advance = static_cast<float>(advance) * scale;
    int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
    stbtt_GetGlyphBitmapBox(&info, glyph, scale, scale, &ix0, &iy0, &ix1, &iy1);
    const int w = ix1 - ix0, h = iy1 - iy0;
    int page = 0, px = 0, py = 0;
    // A space has an empty box, and a glyph may be too large for a page; both get no pixels but
    // are cached with their advance.
    if (w > 0 && h > 0 && Place(w, h, page, px, py)) {
        FontAtlasPage& p = pages_[static_cast<size_t>(page)];
        stbtt_MakeGlyphBitmap(&info, p.pixels.data() + static_cast<size_t>(py) * kPageSize + static_cast<size_t>(px), w,
                              h, kPageSize, scale, scale, glyph);
        ++p.version;
        g.page = page;
        // stb's boxes are y-down from the baseline; ours are y-up.
        g.x0 = static_cast<float>(ix0);
        g.x1 = static_cast<float>(ix1);
        // A box from -12 to 3 becomes y0 = -3 and y1 = 12; v0 is the bitmap's top row and so
        // belongs to y1.
        g.y0 = static_cast<float>(-iy1);
        g.y1 = static_cast<float>(-iy0);
        const float inv = 1.0f / static_cast<float>(kPageSize);
        g.u0 = static_cast<float>(px) * inv;
        g.v0 = static_cast<float>(py) * inv;
        g.u1 = static_cast<float>(px + w) * inv;
        g.v1 = static_cast<float>(py + h) * inv;
    }
    return &glyphs_.emplace(key, g).first->second;
}

}  // namespace engine
