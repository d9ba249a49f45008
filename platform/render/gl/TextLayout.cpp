/*
 * Text becomes glyph quads in passes: runs are decoded into characters carrying a face and colour,
 * these are grouped into measured tokens, tokens are placed on lines, and the lines are positioned
 * in the rectangle. Later passes refer back by index, so the characters and tokens must stay
 * unchanged once lines are being built. Measuring and drawing share one advance function with the
 * same neighbours, which keeps the pen in step with the widths used for wrapping and alignment.
 * Work is done in pixels of the rounded font size and scaled to local units on output.
 */
#include "platform/render/gl/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;
constexpr int kTabSpaces = 4;

// The face is already resolved here, so later passes need not know which run a character came
// from.
struct StyledChar {
    uint32_t codepoint;
    int face;
    Color color;
};

// A half-open range of characters. A word may span several runs, so a style change in its middle
// gives no chance to wrap.
struct Token {
    enum class Kind { Word, Space, Newline } kind;
    size_t begin, end;  // into the styled characters
    float width;        // pixels
};

// Holds indices into the token list. Spaces may remain at the end of the tokens, but the width
// stops at the last word.
struct Line {
    std::vector<size_t> tokens;
    float width = 0;  // without trailing spaces
};

// Kerning applies only between characters of one face, and a null `next` (the end of a token)
// turns it off. A missing glyph advances by zero before kerning. A tab is four spaces wide
// wherever it stands; there are no tab stops.
float Advance(FontLibrary& fonts, int pixelSize, const StyledChar& c, const StyledChar* next) {
    if (c.codepoint == '\t') {
        const FontGlyph* space = fonts.Glyph(c.face, pixelSize, ' ');
        return space ? space->advance * kTabSpaces : 0.0f;
    }
    const FontGlyph* g = fonts.Glyph(c.face, pixelSize, c.codepoint);
    float a = g ? g->advance : 0.0f;
    if (next && next->face == c.face) a += fonts.Kerning(c.face, pixelSize, c.codepoint, next->codepoint);
    return a;
}

bool IsSpace(uint32_t c) {
    return c == ' ' || c == '\t';
}

}  // namespace

// The lead byte gives the number of continuation bytes, each adding six bits: E2 82 AC starts as
// 0x2, becomes 0x82 and ends as U+20AC.
std::vector<uint32_t> DecodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        int extra = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + static_cast<size_t>(k) >= n || (s[i + static_cast<size_t>(k)] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (s[i + static_cast<size_t>(k)] & 0x3F);
        }
        // Only the lead byte is skipped, so a good character after a cut-off sequence survives: E2
        // 82 41 yields two replacements and then 'A'.
        if (!ok) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

TextLayoutResult LayoutText(FontLibrary& fonts, const UIDrawItem& item, float pixelsPerUnit) {
    TextLayoutResult result;
    // The negated comparison also turns away NaN, which would otherwise reach the rounding below.
    if (!(pixelsPerUnit > 0.0f) || !std::isfinite(pixelsPerUnit)) return result;
    // With font size 20 and 1.33 pixels per unit, 26.6 rounds to 27 if the limits allow it, and
    // one pixel is then 20/27 of a unit.
    const int pixelSize = std::clamp(static_cast<int>(std::lround(item.fontSize * pixelsPerUnit)),
                                     FontLibrary::kMinPixelSize, FontLibrary::kMaxPixelSize);
    // Glyphs are rasterised at the rounded size; lay out in that size's pixels and scale back to units.
    const float unitsPerPixel = item.fontSize / static_cast<float>(pixelSize);
    const bool baseBold = item.fontStyle == FontStyle::Bold || item.fontStyle == FontStyle::BoldAndItalic;
    const bool baseItalic = item.fontStyle == FontStyle::Italic || item.fontStyle == FontStyle::BoldAndItalic;
    // This face supplies the line metrics and replaces any styled face that cannot be found;
    // without it the result stays empty, with zero lines.
    const int baseFace = fonts.FaceFor(item.font, baseBold, baseItalic);
    if (baseFace < 0) return result;

    std::vector<StyledChar> chars;
    for (const TextRun& run : item.runs) {
        const int face = fonts.FaceFor(item.font, baseBold || run.bold, baseItalic || run.italic);
        Color color = item.color;
        // A tag's alpha is multiplied by the item's, so fading the item fades tagged text too: 0.5
        // and 0.5 give 0.25.
        if (run.color) color = Color(run.color->r, run.color->g, run.color->b, run.color->a * item.color.a);
        for (uint32_t cp : DecodeUtf8(run.text)) {
            // Dropping the carriage return makes a CR LF pair count as one line break.
            if (cp == '\r') continue;
            chars.push_back({cp, face < 0 ? baseFace : face, color});
        }
    }

    // Words, spaces and line breaks, each measured once.
    std::vector<Token> tokens;
    for (size_t i = 0; i < chars.size();) {
        Token t{};
        t.begin = i;
        if (chars[i].codepoint == '\n') {
            t.kind = Token::Kind::Newline;
            ++i;
        } else {
            const bool space = IsSpace(chars[i].codepoint);
            t.kind = space ? Token::Kind::Space : Token::Kind::Word;
            while (i < chars.size() && chars[i].codepoint != '\n' && IsSpace(chars[i].codepoint) == space) ++i;
        }
        t.end = i;
        t.width = 0;
        for (size_t k = t.begin; k < t.end; ++k)
            t.width += Advance(fonts, pixelSize, chars[k], k + 1 < t.end ? &chars[k + 1] : nullptr);
        tokens.push_back(t);
    }

    const float maxWidth = item.rect.width / unitsPerPixel;
    // There is one line from the start, so empty text still reports a line count of 1 and the
    // height of one line.
    std::vector<Line> lines(1);
    // Width of the spaces since the last word, added to the line only when another word follows on
    // it.
    float pendingSpace = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        Line& line = lines.back();
        if (t.kind == Token::Kind::Newline) {
            lines.emplace_back();
            pendingSpace = 0;
        } else if (t.kind == Token::Kind::Space) {
            // Spaces at the start of a line are dropped, after an explicit break as well as after
            // a wrap.
            if (!line.tokens.empty()) {
                line.tokens.push_back(i);
                pendingSpace += t.width;
            }
        } else {
            // A word wider than the rectangle stays whole on its own line, because an empty line
            // never wraps. The half pixel absorbs rounding: at a maximum of 100, a line of 60 plus
            // a space of 5 takes a word of 35, but one of 36 wraps.
            if (item.wrap && line.width > 0 && line.width + pendingSpace + t.width > maxWidth + 0.5f) {
                // Trailing spaces of the finished line are not drawn and do not count.
                while (!line.tokens.empty() && tokens[line.tokens.back()].kind == Token::Kind::Space)
                    line.tokens.pop_back();
                lines.emplace_back();
                pendingSpace = 0;
            }
            // Fetched again because adding a line may move the vector's storage and leave `line`
            // dangling.
            Line& target = lines.back();
            target.width += pendingSpace + t.width;
            pendingSpace = 0;
            target.tokens.push_back(i);
        }
    }

    const FontMetrics metrics = fonts.Metrics(baseFace, pixelSize);
    const float lineHeight = metrics.lineHeight() * item.lineSpacing;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    float blockWidth = 0;
    for (const Line& l : lines) blockWidth = std::max(blockWidth, l.width);
    result.lineCount = static_cast<int>(lines.size());
    result.size = Vector2(blockWidth, blockHeight) * unitsPerPixel;

    const Rect& r = item.rect;
    const int anchor = static_cast<int>(item.alignment);
    // This relies on the alignment values running row by row from the upper left: 5 gives column
    // 2, row 1, which is middle right.
    const int column = anchor % 3, row = anchor / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    const float rectTop = r.yMax() / unitsPerPixel, rectBottom = r.yMin() / unitsPerPixel;
    // The y axis points up, so the block hangs down from `top`. A block 40 high centred in a
    // rectangle from 0 to 100 starts at 70.
    const float top = row == 0   ? rectTop
                      : row == 1 ? (rectTop + rectBottom) * 0.5f + blockHeight * 0.5f
                                 : rectBottom + blockHeight;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        const float left = r.xMin() / unitsPerPixel, right = r.xMax() / unitsPerPixel;
        float pen = column == 0 ? left : column == 1 ? (left + right) * 0.5f - line.width * 0.5f : right - line.width;
        const float baseline = top - metrics.ascent - lineHeight * static_cast<float>(li);
        for (size_t ti : line.tokens) {
            const Token& t = tokens[ti];
            for (size_t k = t.begin; k < t.end; ++k) {
                const StyledChar& c = chars[k];
                const FontGlyph* g = fonts.Glyph(c.face, pixelSize, c.codepoint);
                // Spaces and glyphs without a page produce no quad and only move the pen.
                if (g && g->page >= 0 && t.kind == Token::Kind::Word) {
                    TextQuad q;
                    // Snap the pen to whole pixels so glyph texels land on screen pixels.
                    const float x = std::round(pen), y = std::round(baseline);
                    q.min = Vector2(x + g->x0, y + g->y0) * unitsPerPixel;
                    q.max = Vector2(x + g->x1, y + g->y1) * unitsPerPixel;
                    q.uvTopLeft = Vector2(g->u0, g->v0);
                    q.uvBottomRight = Vector2(g->u1, g->v1);
                    q.page = g->page;
                    q.color = c.color;
                    result.quads.push_back(q);
                }
                // The pen itself stays unrounded, so snapping errors do not add up along the line.
                pen += Advance(fonts, pixelSize, c, k + 1 < t.end ? &chars[k + 1] : nullptr);
            }
        }
    }
    return result;
}

}  // namespace engine
