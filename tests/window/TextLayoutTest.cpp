// Text layout with the real DejaVu fonts: wrapping, line breaks, alignment, styles and colours of runs.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/render/gl/FontLibrary.h"
#include "platform/render/gl/TextLayout.h"

using namespace engine;

namespace {

// Lays out short texts with installed fonts and checks the glyph quads, not drawn pixels. PlainRun
// and TextItem build the draw item, LayoutText turns it into quads and a line count, and MinX and
// MaxX reduce the quads to their horizontal extent. Glyph sizes depend on the font, so positions
// are compared with a tolerance or with each other, while line and glyph counts are exact.
TextRun PlainRun(const std::string& text) {
    TextRun r;
    r.text = text;
    return r;
}

UIDrawItem TextItem(const std::string& text, float width, TextAnchor alignment = TextAnchor::UpperLeft,
                    bool wrap = true) {
    UIDrawItem item;
    item.kind = UIDrawItem::Kind::Text;
    // The rectangle starts at zero, so quad positions compare directly with the width; the
    // alignment test also relies on the height of 200.
    item.rect = Rect(0, 0, width, 200);
    item.runs = {PlainRun(text)};
    item.fontSize = 20;
    item.font = "DejaVuSans";
    item.alignment = alignment;
    item.wrap = wrap;
    item.color = Color::white();
    return item;
}

// With no quads the start value 1e9 comes back, far outside the rectangles used here.
float MinX(const TextLayoutResult& r) {
    float x = 1e9f;
    for (auto& q : r.quads) x = std::min(x, q.min.x);
    return x;
}
// The mirror of MinX: an empty layout gives -1e9, which would satisfy an upper bound, so callers
// also check lines or quads.
float MaxX(const TextLayoutResult& r) {
    float x = -1e9f;
    for (auto& q : r.quads) x = std::max(x, q.max.x);
    return x;
}

class TextLayoutTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so faces and glyph pages held by this library
    // are not shared between tests.
    FontLibrary fonts;
};

}  // namespace

TEST(Utf8Test, DecodesValidAndReplacesBrokenSequences) {
    struct Case {
        std::string text;
        std::vector<uint32_t> codepoints;
    };
    // The two bytes C2 B7 carry the bits 0x02 and 0x37, and (0x02 << 6) + 0x37 is 0xB7. In E2 28
    // A1 the lead byte is replaced alone, 28 survives as '(' and the stray A1 is replaced too. The
    // FF literal is split because a hex escape would also swallow the following 'a'.
    const Case cases[] = {
        {"Ab", {'A', 'b'}},
        {"\xC2\xB7", {0xB7}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xC2", {0xFFFD}},                       // cut short at the end
        {"\xE2\x28\xA1", {0xFFFD, '(', 0xFFFD}},  // a continuation byte missing
        {"\xFF"
         "a",
         {0xFFFD, 'a'}},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.text), c.codepoints) << c.text;
}

TEST_F(TextLayoutTest, FindsDejaVuAndFallsBackForUnknownFontsWithOneWarning) {
    auto log = std::make_shared<MemorySink>();
    Log::AddSink(log);
    const int regular = fonts.FaceFor("DejaVuSans", false, false);
    const int bold = fonts.FaceFor("DejaVuSans", true, false);
    // Without this stop, two missing faces with the same negative index would pass the fallback
    // comparison below.
    ASSERT_GE(regular, 0) << "fonts-dejavu-core is missing";
    EXPECT_NE(regular, bold);
    const int fallback = fonts.FaceFor("Arial", false, false);
    EXPECT_EQ(fallback, regular);
    // Asking again for the same unknown name must not add a second warning.
    fonts.FaceFor("Arial", false, false);
    EXPECT_EQ(log->Count("no font file for 'Arial'"), 1);
    // The log is shared by the whole process, so the sink is taken out before other tests write to
    // it.
    Log::RemoveSink(log);
}

TEST_F(TextLayoutTest, WrapsWordsAtTheRectangleWidthAndKeepsExplicitBreaks) {
    const auto oneLine = LayoutText(fonts, TextItem("one two three four", 1000), 1.0f);
    EXPECT_EQ(oneLine.lineCount, 1);
    const auto wrapped = LayoutText(fonts, TextItem("one two three four", 80), 1.0f);
    EXPECT_GT(wrapped.lineCount, 1);
    EXPECT_LE(MaxX(wrapped), 80.5f) << "a wrapped word overflows the rectangle";
    // The width is the same 80 that wrapped above; only the wrap flag differs.
    const auto unwrapped = LayoutText(fonts, TextItem("one two three four", 80, TextAnchor::UpperLeft, false), 1.0f);
    EXPECT_EQ(unwrapped.lineCount, 1);
    // Three breaks make four lines: the empty one between "two" and "three" counts.
    const auto broken = LayoutText(fonts, TextItem("one\ntwo\n\nthree", 1000), 1.0f);
    EXPECT_EQ(broken.lineCount, 4);
    // Spaces draw nothing: "a b" gives two glyphs.
    EXPECT_EQ(LayoutText(fonts, TextItem("a b", 1000), 1.0f).quads.size(), 2u);
}

TEST_F(TextLayoutTest, AlignsTheBlockInsideTheRectangle) {
    const float width = 400;
    const auto left = LayoutText(fonts, TextItem("Classday", width, TextAnchor::UpperLeft), 1.0f);
    const auto centre = LayoutText(fonts, TextItem("Classday", width, TextAnchor::MiddleCenter), 1.0f);
    const auto right = LayoutText(fonts, TextItem("Classday", width, TextAnchor::LowerRight), 1.0f);
    ASSERT_FALSE(left.quads.empty());
    // A glyph's ink rarely starts exactly at the pen position, hence the slack of three units.
    EXPECT_NEAR(MinX(left), 0.0f, 3.0f);
    EXPECT_NEAR(MaxX(right), width, 3.0f);
    EXPECT_NEAR((MinX(centre) + MaxX(centre)) * 0.5f, width * 0.5f, 3.0f);
    // Upper sits at the top of the 200-unit rectangle, lower at its bottom (y grows upwards).
    EXPECT_GT(left.quads.front().max.y, 175.0f);
    EXPECT_LT(right.quads.front().min.y, 25.0f);
    // The sum of bottom and top is twice the glyph's middle. A middle at 100 gives 200, and the
    // slack of 20 lets it sit up to 10 units off.
    EXPECT_NEAR(centre.quads.front().min.y + centre.quads.front().max.y, 200.0f, 20.0f);
}

TEST_F(TextLayoutTest, RunsCarryTheirStyleAndColour) {
    UIDrawItem item = TextItem("", 1000);
    item.color = Color(1, 1, 1, 0.5f);
    TextRun plain = PlainRun("www");
    TextRun bold = PlainRun("www");
    bold.bold = true;
    TextRun tinted = PlainRun("x");
    tinted.color = Color(1, 0.8f, 0.2f, 1);
    item.runs = {plain, bold, tinted};
    const auto r = LayoutText(fonts, item, 1.0f);
    // One quad per letter in run order: 0 to 2 are plain, 3 to 5 bold and 6 tinted. The indexes
    // below depend on this count.
    ASSERT_EQ(r.quads.size(), 7u);
    const float plainWidth = r.quads[2].max.x - r.quads[0].min.x;
    const float boldWidth = r.quads[5].max.x - r.quads[3].min.x;
    EXPECT_GT(boldWidth, plainWidth) << "bold runs use the bold face";
    EXPECT_EQ(r.quads[0].color, Color(1, 1, 1, 0.5f));
    // A colour tag replaces the colour but the text's fade still applies.
    EXPECT_EQ(r.quads[6].color, Color(1, 0.8f, 0.2f, 0.5f));
}

TEST_F(TextLayoutTest, RasterisesAtTheDrawnPixelSize) {
    // At two pixels per unit the glyphs are twice as large on screen but keep their size in units.
    const auto small = LayoutText(fonts, TextItem("H", 1000), 1.0f);
    const auto sharp = LayoutText(fonts, TextItem("H", 1000), 2.0f);
    ASSERT_EQ(small.quads.size(), 1u);
    ASSERT_EQ(sharp.quads.size(), 1u);
    const float hSmall = small.quads[0].max.y - small.quads[0].min.y;
    const float hSharp = sharp.quads[0].max.y - sharp.quads[0].min.y;
    // Glyphs are rasterised in whole pixels, so the two heights in units may differ slightly.
    EXPECT_NEAR(hSmall, hSharp, 1.0f);
    const float uvSmall = small.quads[0].uvBottomRight.y - small.quads[0].uvTopLeft.y;
    const float uvSharp = sharp.quads[0].uvBottomRight.y - sharp.quads[0].uvTopLeft.y;
    // The texture span shows how many page pixels the glyph takes. Heights of 15 and 29 pixels,
    // for instance, would give 1.93, within the tolerance.
    EXPECT_NEAR(uvSharp / uvSmall, 2.0f, 0.25f);
    EXPECT_FALSE(fonts.pages().empty());
}
