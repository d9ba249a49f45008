/*
 * Holds a label's text, estimates its size and emits one draw item for it. Drawing and width both
 * work on the result of runs(), and height counts lines in the stripped text, so tags take up no
 * room in any of them. The estimates add up per-character widths in ems and scale by the font size
 * at the end.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"

namespace engine {

namespace {

constexpr float kLineHeightEm = 1.15f;
constexpr int kTabSpaces = 4;

// Advance of one character in ems.
float Advance(unsigned char c, bool bold) {
    float em;
    if (c == ' ')
        em = 0.32f;
    else if (std::strchr("il.,:;'|!`", c))
        em = 0.3f;
    else if (std::strchr("fjrtI()[]{}", c))
        em = 0.4f;
    else if (std::strchr("mwMW@", c))
        em = 0.9f;
    else if (c >= 'A' && c <= 'Z')
        em = 0.68f;
    else if (c >= 0x80)
        em = 0.6f;  // non-ASCII: counted once per code point by the caller
    else
        em = 0.55f;
    // Bold is taken as 8% wider: 0.55 becomes 0.594.
    return bold ? em * 1.08f : em;
}

}  // namespace

Text::Text() {
    color = Color(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f);
}

std::vector<TextRun> Text::runs() const {
    if (supportRichText) return ParseRichText(text);
    if (text.empty()) return {};
    TextRun run;
    run.text = text;
    return {run};
}

float Text::preferredWidth() const {
    const bool baseBold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    // The line width carries over from run to run, because a run ends at a change of style, not at
    // a line break.
    float widest = 0, line = 0;
    for (const TextRun& run : runs()) {
        for (unsigned char c : run.text) {
            if (c == '\n') {
                widest = std::max(widest, line);
                line = 0;
            } else if (c == '\t') {
                line += Advance(' ', false) * kTabSpaces;
            } else if ((c & 0xC0) == 0x80) {
                // In UTF-8 the bytes after the first have the form 10xxxxxx. For é, C3 A9, the
                // byte C3 adds 0.6 and A9 is skipped.
                continue;  // a continuation byte of a code point already counted
            } else {
                line += Advance(c, baseBold || run.bold);
            }
        }
    }
    // The last line has no newline to close it, so it is compared here.
    return std::max(widest, line) * static_cast<float>(fontSize);
}

float Text::preferredHeight() const {
    if (text.empty()) return 0;
    std::string plain = supportRichText ? StripRichText(text) : text;
    // A trailing newline counts as a further line. Wrapping is not considered: two lines at size
    // 14 with spacing 1 give 2 * 14 * 1.15 = 32.2.
    const int lines = 1 + static_cast<int>(std::count(plain.begin(), plain.end(), '\n'));
    return static_cast<float>(lines) * static_cast<float>(fontSize) * kLineHeightEm * lineSpacing;
}

void Text::PopulateDraw(std::vector<UIDrawItem>& out, float groupAlpha) {
    RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return;
    UIDrawItem item;
    item.kind = UIDrawItem::Kind::Text;
    item.name = gameObject()->name;
    item.localToWorld = transform()->localToWorldMatrix();
    item.rect = rt->rect();
    item.runs = runs();
    item.color = DrawColor(groupAlpha);
    item.font = font;
    item.fontSize = static_cast<float>(fontSize);
    item.fontStyle = fontStyle;
    item.alignment = alignment;
    item.lineSpacing = lineSpacing;
    item.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    out.push_back(std::move(item));
}

}  // namespace engine
