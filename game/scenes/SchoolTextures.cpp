#include "game/scenes/SchoolTextures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/engine/GameObject.h"
#include "platform/render/Texture2D.h"
#include "platform/render/ShapeRenderer.h"

using namespace engine;

namespace {

struct Look {
    const char* name;
    int size;  // pixels a side, a power of two for the mipmaps
    float metresPerRepeat;
};

constexpr std::array<Look, SchoolTextures::kKinds> kLooks{{
    {"School/Wood", 128, 1.0f},
    {"School/FloorBoards", 128, 2.0f},  // four boards of 50 cm across
    {"School/Tiles", 128, 0.6f},        // two by two tiles of 30 cm
    {"School/Plaster", 128, 2.0f},
    {"School/Chalkboard", 128, 2.0f},
    {"School/Fabric", 64, 0.2f},
    {"School/Grass", 128, 1.5f},
    {"School/Asphalt", 128, 2.0f},
}};

constexpr float kTau = 6.2831853f;

uint32_t Mix(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

// A fixed value in [0, 1) for a lattice point; the lattice repeats every `px` × `py` points, which is what
// makes every picture tile.
float Lattice(int x, int y, int px, int py, uint32_t seed) {
    x = ((x % px) + px) % px;
    y = ((y % py) + py) % py;
    const uint32_t h = Mix(static_cast<uint32_t>(x) * 73856093U ^ Mix(static_cast<uint32_t>(y) * 19349663U ^ seed));
    return static_cast<float>(h >> 8) / 16777216.0f;
}

// Smooth value noise in [0, 1) over the unit square, `px` cells across and `py` down (unequal counts stretch
// it into streaks).
float Noise(float u, float v, int px, int py, uint32_t seed) {
    const float x = u * static_cast<float>(px), y = v * static_cast<float>(py);
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    fx = fx * fx * (3.0f - 2.0f * fx);
    fy = fy * fy * (3.0f - 2.0f * fy);
    const float a = Lattice(ix, iy, px, py, seed), b = Lattice(ix + 1, iy, px, py, seed);
    const float c = Lattice(ix, iy + 1, px, py, seed), d = Lattice(ix + 1, iy + 1, px, py, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Octaves of Noise, each twice as fine and half as strong, in [0, 1).
float Fbm(float u, float v, int px, int py, int octaves, uint32_t seed) {
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        sum += weight * Noise(u, v, px << o, py << o, seed + static_cast<uint32_t>(o) * 1013U);
        total += weight;
        weight *= 0.5f;
    }
    return sum / total;
}

float Smoothstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

struct Shade {
    float r, g, b;
};

Shade Grey(float v) {
    return {v, v, v};
}

// Grain along u: growth rings bent by a slow warp, and fine fibres streaking along them. `rings` across
// the height of the picture (a whole number, so the picture tiles).
float WoodGrain(float u, float v, float rings, uint32_t seed) {
    const float warp = Fbm(u, v, 2, 2, 3, seed);
    const float ring = 0.5f + 0.5f * std::sin(kTau * (v * rings + 0.9f * warp));
    const float late = ring * ring * ring * ring;  // the darker late wood of each ring, thin
    const float fibres = Noise(u, v, 4, 64, seed + 7U);
    return 1.0f - 0.07f * late - 0.05f * fibres;
}

Shade Wood(float u, float v, int, int) {
    return Grey(WoodGrain(u, v, 9.0f, 11U));
}

// Four boards across v, each with its own grain, shade and one end joint, with dark joints between them.
Shade FloorBoards(float u, float v, int w, int h) {
    constexpr int kBoards = 4;
    const int board = std::min(static_cast<int>(v * kBoards), kBoards - 1);
    const float across = v * kBoards - static_cast<float>(board);
    const auto seed = static_cast<uint32_t>(board) * 31U + 5U;
    const float joint = Lattice(board, 0, kBoards, 1, 99U);
    float value = WoodGrain(u, across, 3.0f, seed) * (0.93f + 0.07f * Lattice(board, 1, kBoards, 2, 98U));
    const float texelU = 1.0f / static_cast<float>(w), texelV = kBoards / static_cast<float>(h);
    if (across < texelV || std::fabs(u - joint) < 0.5f * texelU) value *= 0.72f;
    return Grey(value);
}

// Two by two tiles, every other one a shade darker, speckled, with grout between them on every side (a texel of it at
// each tile edge, so the seams of the picture are grout too).
Shade Tiles(float u, float v, int w, int) {
    constexpr int kTiles = 2;
    const int tileTexels = w / kTiles;
    const int x = static_cast<int>(u * static_cast<float>(w)), y = static_cast<int>(v * static_cast<float>(w));
    const int lx = x % tileTexels, ly = y % tileTexels;
    if (lx == 0 || ly == 0 || lx == tileTexels - 1 || ly == tileTexels - 1) return Grey(0.74f);
    const bool dark = ((x / tileTexels) + (y / tileTexels)) % 2 == 1;
    const float speckle = Lattice(x, y, w, w, 23U);
    const float cloud = Fbm(u, v, 4, 4, 2, 29U);
    return Grey((dark ? 0.85f : 1.0f) - 0.03f * speckle - 0.03f * cloud);
}

// Soft mottling and a fine sand of the trowelled finish.
Shade Plaster(float u, float v, int w, int h) {
    const float mottle = Fbm(u, v, 4, 4, 4, 41U);
    const float sand =
        Lattice(static_cast<int>(u * static_cast<float>(w)), static_cast<int>(v * static_cast<float>(h)), w, h, 43U);
    return Grey(1.0f - 0.06f * mottle - 0.025f * sand);
}

// A slate a little darker than its colour, lighter where chalk was wiped across it in long strokes.
Shade Chalkboard(float u, float v, int, int) {
    const float strokes = Fbm(u, v, 3, 12, 3, 51U);
    const float dust = Fbm(u, v, 8, 8, 2, 53U);
    const float smudge = Smoothstep(0.5f, 0.75f, strokes) * (0.6f + 0.4f * dust);
    return Grey(0.86f + 0.03f * dust + 0.11f * smudge);
}

// A plain weave: threads two texels wide going over and under, with slubs along them.
Shade Fabric(float u, float v, int w, int h) {
    const int x = static_cast<int>(u * static_cast<float>(w)), y = static_cast<int>(v * static_cast<float>(h));
    const bool warpOnTop = ((x / 2) + (y / 2)) % 2 == 0;
    const int across = warpOnTop ? x % 2 : y % 2;  // the thread's rounded edge is a little darker
    const float slub = warpOnTop ? Noise(u, v, 2, 32, 61U) : Noise(u, v, 32, 2, 67U);
    return Grey((warpOnTop ? 1.0f : 0.93f) - 0.04f * static_cast<float>(across) - 0.05f * slub);
}

// Patches of lusher and drier grass over a texel-fine scatter of blades and the shade between them.
Shade Grass(float u, float v, int w, int h) {
    const float patch = Fbm(u, v, 3, 3, 3, 71U);
    const float blades =
        Lattice(static_cast<int>(u * static_cast<float>(w)), static_cast<int>(v * static_cast<float>(h)), w, h, 73U);
    const float clumps = Noise(u, v, 32, 32, 79U);
    const float value = 1.0f - 0.15f * patch - 0.1f * blades * blades - 0.05f * clumps;
    const float dry = Smoothstep(0.55f, 0.8f, Fbm(u, v, 2, 2, 2, 83U));  // drier patches turn yellow
    return {value, value * (1.0f - 0.02f * dry), value * (1.0f - 0.12f * dry)};
}

// Aggregate stones a texel or two across, a few pale ones, on worn patches.
Shade Asphalt(float u, float v, int w, int h) {
    const int x = static_cast<int>(u * static_cast<float>(w)), y = static_cast<int>(v * static_cast<float>(h));
    const float stone = Lattice(x, y, w, h, 91U);
    const float grit = Noise(u, v, w / 2, h / 2, 93U);
    const float wear = Fbm(u, v, 3, 3, 3, 97U);
    float value = 0.98f - 0.14f * stone * grit - 0.1f * wear;
    if (stone > 0.985f) value = 1.0f;
    return Grey(value);
}

using PaintFn = Shade (*)(float u, float v, int w, int h);
constexpr std::array<PaintFn, SchoolTextures::kKinds> kPainters{Wood,       FloorBoards, Tiles, Plaster,
                                                                Chalkboard, Fabric,      Grass, Asphalt};

// The painters think in shades as they look; the texture holds linear light, squared as the renderer's
// colours are (a gamma of 2).
uint8_t Byte(float v) {
    const float shade = std::clamp(v, 0.0f, 1.0f);
    return static_cast<uint8_t>(std::lround(shade * shade * 255.0f));
}

void Paint(PaintFn fn, int w, int h, uint8_t* rgba) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Shade s = fn((static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                               (static_cast<float>(y) + 0.5f) / static_cast<float>(h), w, h);
            uint8_t* p = rgba + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
            p[0] = Byte(s.r);
            p[1] = Byte(s.g);
            p[2] = Byte(s.b);
            p[3] = 255;
        }
    }
}

size_t Index(SchoolTextures::Kind kind) {
    return std::min(static_cast<size_t>(kind), static_cast<size_t>(SchoolTextures::kKinds - 1));
}

}  // namespace

std::shared_ptr<Texture2D> SchoolTextures::Make(Kind kind) {
    const Look& look = kLooks[Index(kind)];
    const PaintFn fn = kPainters[Index(kind)];
    auto texture = std::make_shared<Texture2D>(look.size, look.size);
    texture->PaintOnDemand([fn](Texture2D& t) {
        Paint(fn, t.width(), t.height(), t.EditPixels());
        t.Apply();
    });
    texture->name = look.name;
    // One mipmap level a sample: blending two (trilinear) cost a fifth of the classroom's frame rate on two
    // software-rendered cores, and on these faint pictures the step between levels does not show.
    texture->filterMode = FilterMode::Bilinear;
    texture->mipChain = true;
    texture->linear = true;
    texture->wrapMode = TextureWrapMode::Repeat;
    return texture;
}

std::shared_ptr<Texture2D> SchoolTextures::Get(Kind kind) {
    // Made once a process and never changed: each is painted when a window first uploads it.
    static const std::array<std::shared_ptr<Texture2D>, kKinds> shared = [] {
        std::array<std::shared_ptr<Texture2D>, kKinds> all;
        for (int i = 0; i < kKinds; ++i) all[static_cast<size_t>(i)] = Make(static_cast<Kind>(i));
        return all;
    }();
    return shared[Index(kind)];
}

float SchoolTextures::MetresPerRepeat(Kind kind) {
    return kLooks[Index(kind)].metresPerRepeat;
}

GameObject* SchoolTextures::Apply(GameObject* box, Kind kind) {
    auto* r = box ? box->GetComponent<ShapeRenderer>() : nullptr;
    if (!r) return box;
    r->textureInMetres = true;
    r->material.mainTexture = Get(kind);
    const float repeats = 1.0f / MetresPerRepeat(kind);
    r->material.mainTextureScale = Vector2(repeats, repeats);
    return box;
}
