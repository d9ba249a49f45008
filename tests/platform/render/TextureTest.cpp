/*
 * Checks how textures hold their pixels in memory: decoding and editing in Texture2D, whole-frame
 * writes in RenderTexture, the area check in Sprite and painting on demand in ProceduralTexture.
 * The image tests need no files on disk, since Encode paints a known pattern, runs it through
 * stb's writer and hands the bytes to LoadImage. The version number ties the Texture2D tests
 * together: it must rise when new pixels are loaded or applied and stay put when a load fails.
 */
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include "platform/render/ProceduralTexture.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "tests/support/SceneHarness.h"

using namespace engine;

namespace {

// Has the signature stb's writer expects of its callback, with the output vector passed as
// context. The writer may call it several times for one file, so it adds to the end and never
// overwrites.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// A w × h image, rows from the top as files store them: red in the top-left pixel, blue in the bottom-left,
// the rest green, with `channels` channels (alpha 128 where there is one).
std::vector<uint8_t> Encode(int w, int h, int channels, bool jpeg = false) {
    // The loop writes three bytes for each pixel, so channels must be 3 or 4.
    std::vector<uint8_t> px(static_cast<size_t>(w * h * channels));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[static_cast<size_t>((y * w + x) * channels)];
            // In an image one row high both are true for the same pixel, which then has red and
            // blue at 255.
            const bool topLeft = x == 0 && y == 0, bottomLeft = x == 0 && y == h - 1;
            p[0] = topLeft ? 255 : 0;
            p[1] = topLeft || bottomLeft ? 0 : 255;
            p[2] = bottomLeft ? 255 : 0;
            if (channels == 4) p[3] = 128;
        }
    }
    std::vector<uint8_t> file;
    // JPEG is written at quality 100. For PNG the last argument is the length of a row in bytes.
    if (jpeg)
        stbi_write_jpg_to_func(AppendBytes, &file, w, h, channels, px.data(), 100);
    else
        stbi_write_png_to_func(AppendBytes, &file, w, h, channels, px.data(), w * channels);
    return file;
}

}  // namespace

TEST(Texture2D, DecodesPngWithItsOwnSizeBottomRowFirst) {
    testsupport::SceneHarness h;
    // Starts at a size unlike the image's, so the new size can only come from the file. Width and
    // height differ too, which would show them swapped.
    Texture2D tex(2, 2);
    const uint64_t before = tex.version();
    ASSERT_TRUE(tex.LoadImage(Encode(5, 3, 4)));
    EXPECT_EQ(tex.width(), 5);
    EXPECT_EQ(tex.height(), 3);
    EXPECT_GT(tex.version(), before);
    // The file's top-left pixel is the texture's upper-left; (0, 0) is the lower-left.
    EXPECT_EQ(tex.GetPixel(0, 2), Color(1, 0, 0, 128 / 255.0f));
    // Rows are flipped on loading: the file's last row, 2, becomes y 0, and its row 0 becomes y 2.
    EXPECT_EQ(tex.GetPixel(0, 0), Color(0, 0, 1, 128 / 255.0f));
    EXPECT_EQ(tex.GetPixel(3, 1), Color(0, 1, 0, 128 / 255.0f));

    ASSERT_TRUE(tex.LoadImage(Encode(4, 4, 3)));  // no alpha channel: opaque
    EXPECT_FLOAT_EQ(tex.GetPixel(2, 2).a, 1.0f);
}

TEST(Texture2D, DecodesJpeg) {
    testsupport::SceneHarness h;
    Texture2D tex;
    ASSERT_TRUE(tex.LoadImage(Encode(16, 8, 3, true)));
    EXPECT_EQ(tex.width(), 16);
    EXPECT_EQ(tex.height(), 8);
    // JPEG is lossy, hence the loose limits. x 10 lies in the second 8 × 8 block, which is green
    // throughout, so the red and blue corner pixels cannot bleed into it.
    Color c = tex.GetPixel(10, 4);
    EXPECT_GT(c.g, 0.9f);
    EXPECT_LT(c.r, 0.1f);
}

TEST(Texture2D, BadBytesKeepTheOldImage) {
    testsupport::SceneHarness h;
    Texture2D tex;
    ASSERT_TRUE(tex.LoadImage(Encode(3, 2, 4)));
    // A copy, not a reference, so it still holds the old pixels if a failed load were to change
    // the texture.
    const auto pixels = tex.pixels();
    const uint64_t version = tex.version();
    std::vector<uint8_t> truncated = Encode(8, 8, 4);
    truncated.resize(truncated.size() / 3);
    // Three kinds of bad input: nothing at all, text that is no image, and a PNG that breaks off.
    // All go into the same texture, so damage done by any of them would show.
    const std::vector<std::vector<uint8_t>> bad = {{}, {'<', 'h', 't', 'm', 'l', '>'}, truncated};
    for (const auto& bytes : bad) {
        EXPECT_FALSE(tex.LoadImage(bytes));
        EXPECT_EQ(tex.width(), 3);
        EXPECT_EQ(tex.height(), 2);
        EXPECT_EQ(tex.pixels(), pixels);
        EXPECT_EQ(tex.version(), version);
    }
    EXPECT_TRUE(h.log().Contains("Texture2D: could not decode image"));
}

// The size an image declares is judged from its header: above the pixel cap or a side limit nothing is
// decoded, however few bytes the file has. At the cap the image decodes.
TEST(Texture2D, ImagesAboveThePixelCapAreRefusedBeforeDecoding) {
    testsupport::SceneHarness h;
    std::vector<uint8_t> claimsHuge = Encode(2, 2, 3);  // IHDR width and height rewritten: 16384 × 16384
    // A PNG starts with an 8-byte signature, then a 4-byte chunk length and the 4-byte chunk type,
    // so the width is at byte 16 and the height at byte 20. Both are big-endian: 00 00 40 00 is
    // 16384.
    for (size_t at : {16u, 20u}) {
        claimsHuge[at] = 0x00, claimsHuge[at + 1] = 0x00, claimsHuge[at + 2] = 0x40, claimsHuge[at + 3] = 0x00;
    }
    std::vector<uint8_t> tooWide = Encode(2, 2, 3);  // 16385 × 2
    tooWide[16] = 0x00, tooWide[17] = 0x00, tooWide[18] = 0x40, tooWide[19] = 0x01;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int64_t maxPixels;
        bool loads;
    };
    const Case cases[] = {
        {"declares 16384 x 16384 under a 4096-pixel cap", claimsHuge, 4096, false},
        {"declares a side over the limit", tooWide, Texture2D::kMaxPixels, false},
        {"64 x 64 over a cap one pixel smaller", Encode(64, 64, 3), 64 * 64 - 1, false},
        {"64 x 64 at the cap", Encode(64, 64, 3), 64 * 64, true},
        {"JPEG 64 x 32 over the cap", Encode(64, 32, 3, true), 64 * 32 - 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture2D tex(3, 2);
        // Without this, the refusal logged for an earlier case would satisfy the check below.
        h.log().Clear();
        EXPECT_EQ(tex.LoadImage(c.bytes, c.maxPixels), c.loads);
        if (c.loads) continue;
        EXPECT_EQ(tex.width(), 3);
        EXPECT_TRUE(h.log().Contains("Texture2D: refusing an image of")) << "refused from the header";
    }
}

TEST(Texture2D, PixelEditsAreBoundedAndPublishedByApply) {
    testsupport::SceneHarness h;
    Texture2D tex(4, 4);
    const uint64_t v = tex.version();
    tex.SetPixel(1, 2, Color(0.2f, 0.4f, 0.6f, 1.0f));
    tex.SetPixel(4, 0, Color::red());  // outside: ignored
    tex.SetPixel(-1, 0, Color::red());
    // Edits alone leave the version as it was, so a batch of them counts as one change when Apply
    // runs.
    EXPECT_EQ(tex.version(), v);
    tex.Apply();
    EXPECT_GT(tex.version(), v);
    EXPECT_NEAR(tex.GetPixel(1, 2).g, 0.4f, 1.0f / 255.0f);
    // (3, 0) is where the write to (4, 0) would have landed had writes been clamped to the edge as
    // reads are.
    EXPECT_EQ(tex.GetPixel(3, 0), Color::clear());
    EXPECT_EQ(tex.GetPixel(-5, 2), tex.GetPixel(0, 2));  // reads clamp to the edge
    EXPECT_FALSE(tex.Reinitialize(0, 4));
    EXPECT_EQ(tex.width(), 4);
}

TEST(RenderTexture, TakesOnlyWholeFramesAndReleasesItsPixels) {
    testsupport::SceneHarness h;
    RenderTexture rt(4, 2);
    EXPECT_FALSE(rt.IsCreated());
    // A full frame is 4 * 2 pixels of 4 bytes, 32 in all. One byte less is refused and creates
    // nothing.
    std::vector<uint8_t> frame(4 * 2 * 4, 7);
    EXPECT_FALSE(rt.Write(frame.data(), frame.size() - 1));
    EXPECT_FALSE(rt.IsCreated());
    EXPECT_TRUE(rt.Write(frame.data(), frame.size()));
    ASSERT_NE(rt.data(), nullptr);
    EXPECT_EQ(rt.data()[5], 7);
    rt.Release();
    EXPECT_FALSE(rt.IsCreated());
    EXPECT_EQ(rt.data(), nullptr);
}

TEST(Sprite, AreaMustLieInsideItsTexture) {
    testsupport::SceneHarness h;
    auto tex = std::make_shared<Texture2D>(64, 32);
    auto sprite = Sprite::Create(tex, Rect(16, 0, 32, 16));
    ASSERT_NE(sprite, nullptr);
    // The area as fractions of the 64 × 32 texture: 16 / 64, 0, 32 / 64 and 16 / 32. The next one
    // ends at x 40 + 32 = 72, past the width of 64, so no sprite is made.
    EXPECT_EQ(sprite->uvRect(), Rect(0.25f, 0, 0.5f, 0.5f));
    EXPECT_EQ(Sprite::Create(tex, Rect(40, 0, 32, 16)), nullptr);
    EXPECT_EQ(Sprite::Create(nullptr), nullptr);
}

TEST(ProceduralTexture, PaintsOnceOnTheFirstReadAtASaneSize) {
    int paintings = 0;
    ProceduralTexture tex(4, 2, [&](int w, int h, uint8_t* rgba) {
        ++paintings;
        // Writes red only, so the other three channels show what the buffer was filled with before
        // painting.
        for (int i = 0; i < w * h; ++i) rgba[i * 4] = static_cast<uint8_t>(i);
    });
    EXPECT_EQ(paintings, 0);
    EXPECT_FALSE(tex.painted());
    const uint8_t* first = tex.data();
    EXPECT_EQ(tex.data(), first);
    EXPECT_EQ(paintings, 1);
    EXPECT_TRUE(tex.painted());
    EXPECT_EQ(first[7 * 4], 7);
    EXPECT_EQ(first[7 * 4 + 3], 255) << "opaque white where the painter left a channel";

    // Both sides become 1: a height that is far too large is not cut to some maximum. Reading
    // works without a painter too.
    ProceduralTexture bad(0, 99999, nullptr);
    EXPECT_EQ(bad.width(), 1);
    EXPECT_EQ(bad.height(), 1);
    EXPECT_NE(bad.data(), nullptr);
}
