#pragma once
// Lays a text draw item out as glyph quads: runs of one style each (bold picks the bold face, a colour tag
// overrides the text's colour), words wrapped at the rectangle's width when the item wraps, explicit line
// breaks kept, and the block aligned in the rectangle by its anchor. Positions are in the item's local
// units (y up, like the rectangle); `pixelsPerUnit` is how many screen pixels one local unit covers, so
// glyphs are rasterised at the size they appear.
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/UIDrawList.h"
#include "platform/render/gl/FontLibrary.h"

namespace engine {

struct TextQuad {
    Vector2 min{0}, max{0};  // local units
    Vector2 uvTopLeft{0}, uvBottomRight{0};
    int page = 0;
    Color color;
};

struct TextLayoutResult {
    std::vector<TextQuad> quads;
    int lineCount = 0;
    Vector2 size{0};  // the laid-out block in local units
};

// Decodes UTF-8; malformed bytes read as U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& text);

TextLayoutResult LayoutText(FontLibrary& fonts, const UIDrawItem& item, float pixelsPerUnit);

}  // namespace engine
