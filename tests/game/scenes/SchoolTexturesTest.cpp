// The school's made textures: the same pixels every time, pictures that tile without a visible seam, sizes a
// mipmap chain halves cleanly, and shades light enough that a surface's own colour still decides its hue.
// Building and running the school without a window paints none of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/scenes/SchoolTextures.h"
#include "platform/render/Texture2D.h"
#include "tests/game/scenes/SchoolFixture.h"

using Kind = SchoolTextures::Kind;

namespace {

struct Case {
    Kind kind;
    const char* name;
};
const Case kCases[] = {{Kind::Wood, "Wood"},       {Kind::FloorBoards, "FloorBoards"}, {Kind::Tiles, "Tiles"},
                       {Kind::Plaster, "Plaster"}, {Kind::Chalkboard, "Chalkboard"},   {Kind::Fabric, "Fabric"},
                       {Kind::Grass, "Grass"},     {Kind::Asphalt, "Asphalt"}};

// The picture's grey levels averaged over square blocks: what a seam's jump shows as once the texel-fine
// grain is averaged out (and what a distant, mipmapped surface shows).
struct Blocks {
    int n = 0;
    std::vector<double> mean;
    double At(int bx, int by) const { return mean[static_cast<size_t>(((by + n) % n) * n + (bx + n) % n)]; }
};

Blocks Average(const engine::Texture2D& t, int block) {
    Blocks b;
    b.n = t.width() / block;
    b.mean.assign(static_cast<size_t>(b.n * b.n), 0.0);
    const uint8_t* p = t.data();
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x)
            b.mean[static_cast<size_t>((y / block) * b.n + x / block)] +=
                p[static_cast<size_t>(y * t.width() + x) * 4 + 1] / static_cast<double>(block * block);
    return b;
}

// The mean jump between block column `x` and the next (rows when `rows`), wrapping round.
double Jump(const Blocks& b, int i, bool rows) {
    double sum = 0;
    for (int k = 0; k < b.n; ++k)
        sum += rows ? std::fabs(b.At(k, i) - b.At(k, i + 1)) : std::fabs(b.At(i, k) - b.At(i + 1, k));
    return sum / b.n;
}

}  // namespace

TEST(SchoolTextures, EveryKindIsRepeatableTileableMipmappableAndLight) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto a = SchoolTextures::Make(c.kind);
        auto b = SchoolTextures::Make(c.kind);
        ASSERT_TRUE(a->paintPending()) << "painted before anything read it";
        const int w = a->width(), h = a->height();
        EXPECT_EQ(w, h);
        EXPECT_TRUE(w >= 64 && w <= 256 && (w & (w - 1)) == 0) << w << " is no power of two in 64..256";
        EXPECT_TRUE(a->mipChain && a->filterMode == engine::FilterMode::Bilinear);
        EXPECT_EQ(a->wrapMode, engine::TextureWrapMode::Repeat);
        EXPECT_GT(SchoolTextures::MetresPerRepeat(c.kind), 0.0f);

        const size_t bytes = static_cast<size_t>(w * h * 4);
        ASSERT_TRUE(std::equal(a->data(), a->data() + bytes, b->data())) << "two paintings differ";

        // Near-white greys: the darkest stays well above black and the picture on the whole is light, so
        // the colour it multiplies keeps its hue and most of its brightness. Shades as they look: the texels
        // hold linear light, the square of a shade.
        EXPECT_TRUE(a->linear);
        auto shade = [](uint8_t v) { return std::sqrt(v / 255.0); };
        double sum = 0, darkest = 1, tint = 0;
        for (size_t i = 0; i < bytes; i += 4) {
            const uint8_t* p = a->data() + i;
            const double r = shade(p[0]), g = shade(p[1]), b = shade(p[2]);
            sum += g;
            darkest = std::min({darkest, r, g, b});
            tint = std::max({tint, std::fabs(r - g), std::fabs(g - b)});
            EXPECT_EQ(p[3], 255);
        }
        EXPECT_GT(sum / (w * h), 0.85);
        EXPECT_GT(darkest, 0.6);
        EXPECT_LT(tint, 0.15);

        // Tileable: the jump across each edge of the picture is no bigger than the ones inside it.
        const Blocks blocks = Average(*a, 4);
        for (bool rows : {false, true}) {
            double inside = 0;
            for (int i = 0; i + 1 < blocks.n; ++i) inside = std::max(inside, Jump(blocks, i, rows));
            EXPECT_LE(Jump(blocks, blocks.n - 1, rows), inside + 0.5) << (rows ? "top to bottom" : "left to right");
        }
    }
}

TEST(SchoolTextures, EveryKindSharesOneTexture) {
    for (const Case& c : kCases) EXPECT_EQ(SchoolTextures::Get(c.kind), SchoolTextures::Get(c.kind)) << c.name;
    EXPECT_NE(SchoolTextures::Get(Kind::Wood), SchoolTextures::Get(Kind::Plaster));
}

class SchoolTexturesHeadless : public schooltest::SchoolFixture {};

TEST_F(SchoolTexturesHeadless, ARunWithoutAWindowPaintsNone) {
    BuildSchool({}, true);
    h.Step(30);
    for (const Case& c : kCases) EXPECT_TRUE(SchoolTextures::Get(c.kind)->paintPending()) << c.name;
}
