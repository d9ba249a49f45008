/*
 * Each picture is described as a list of coloured shapes, and no pixel is computed until its
 * texture is asked to paint. For looks the identifier up in a table built on its first call;
 * building it runs the five picture functions, which pass their layers to Paint. Paint slips the
 * dark disc underneath and leaves Fill behind as the texture's painter. Fill later blends the
 * layers in list order, so a later shape covers an earlier one.
 */
#include "game/scenes/StoreIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "platform/render/Texture2D.h"

using engine::Color;
using engine::Vector2;

namespace {

// A picture is filled shapes painted in order over a transparent square, in pixels with y up. Each shape
// knows the box it lies in, so a pixel outside it is never asked.
struct Shape {
    // Asked at sample points inside a pixel, not at whole pixel numbers. The box below must
    // enclose every point where this is true, or Fill cuts the shape off at the box.
    std::function<bool(float x, float y)> inside;
    float x0, y0, x1, y1;
};
struct Layer {
    Color color;
    Shape shape;
};

// Half-open on both axes, so two rectangles that share an edge never both claim a sample lying on
// it.
Shape Rect(float x0, float y0, float x1, float y1) {
    return {[=](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; }, x0, y0, x1, y1};
}
Shape Disc(float cx, float cy, float r) {
    return {[=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }, cx - r, cy - r,
            cx + r, cy + r};
}
// Compares squared distances, which spares a square root for each sample.
Shape Ring(float cx, float cy, float outer, float inner) {
    return {[=](float x, float y) {
                const float d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                return d2 <= outer * outer && d2 >= inner * inner;
            },
            cx - outer, cy - outer, cx + outer, cy + outer};
}
Shape Ellipse(float cx, float cy, float rx, float ry) {
    return {[=](float x, float y) {
                // Scales the ellipse to a unit circle, so neither radius may be zero.
                const float u = (x - cx) / rx, v = (y - cy) / ry;
                return u * u + v * v <= 1.0f;
            },
            cx - rx, cy - ry, cx + rx, cy + ry};
}
// A thick line with round ends.
Shape Stroke(Vector2 a, Vector2 b, float halfWidth) {
    return {[=](float x, float y) {
                const Vector2 ab = b - a, ap = Vector2(x, y) - a;
                // Position of the nearest point on the line, 0 at a and 1 at b; the clamp is what
                // rounds the ends. For the stroke from (38, 70) to (38, 84) with half width 2.5,
                // the sample (39, 86) gives 224 / 196, clamped to 1, and lies inside since 1 + 4
                // <= 6.25. The two ends must differ, or this divides by zero.
                const float t = std::clamp(glm::dot(ap, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
                const Vector2 off = ap - ab * t;
                return glm::dot(off, off) <= halfWidth * halfWidth;
            },
            std::min(a.x, b.x) - halfWidth, std::min(a.y, b.y) - halfWidth, std::max(a.x, b.x) + halfWidth,
            std::max(a.y, b.y) + halfWidth};
}
// Needs at least one point, because the box starts from the first. The box is finished before the
// points are moved into the test.
Shape Polygon(std::vector<Vector2> points) {
    Shape shape{nullptr, points[0].x, points[0].y, points[0].x, points[0].y};
    for (const Vector2& p : points) {
        shape.x0 = std::min(shape.x0, p.x), shape.y0 = std::min(shape.y0, p.y);
        shape.x1 = std::max(shape.x1, p.x), shape.y1 = std::max(shape.y1, p.y);
    }
    shape.inside = [points = std::move(points)](float x, float y) {
        bool in = false;
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Vector2& a = points[i];
            const Vector2& b = points[j];
            // Even-odd rule: each edge crossed to the right of the sample flips the answer. In the
            // plant's pot, the sample (48, 27) meets the right side at x 69 and the left side at x
            // 27; only the first lies to its right, so it is inside. The height test also skips
            // level edges, which would divide by zero.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    };
    return shape;
}

// Ten corners 36 degrees apart, alternating between the two radii and starting straight up.
// Star(48, 45, 42, 18) begins at (48, 87), and its next corner is the notch near (37.4, 59.6).
Shape Star(float cx, float cy, float outer, float inner) {
    std::vector<Vector2> points;
    for (int i = 0; i < 10; ++i) {
        const float angle = engine::Mathf::PI / 2.0f + static_cast<float>(i) * engine::Mathf::PI / 5.0f;
        const float r = i % 2 == 0 ? outer : inner;
        points.emplace_back(cx + r * std::cos(angle), cy + r * std::sin(angle));
    }
    return Polygon(std::move(points));
}

void Fill(engine::Texture2D& texture, const std::vector<Layer>& layers) {
    constexpr int n = StoreIcons::kSizePixels;
    for (int py = 0; py < n; ++py) {
        for (int px = 0; px < n; ++px) {
            Color out(0, 0, 0, 0);
            for (const Layer& layer : layers) {
                const Shape& shape = layer.shape;
                // Pixel px spans px to px + 1, so it is skipped only when that whole square misses
                // the box.
                if (px + 1 <= shape.x0 || px >= shape.x1 || py + 1 <= shape.y0 || py >= shape.y1) continue;
                // Four samples a pixel keep the edges smooth.
                float covered = 0.0f;
                for (int s = 0; s < 4; ++s)
                    covered += shape.inside(static_cast<float>(px) + 0.25f + 0.5f * static_cast<float>(s % 2),
                                            static_cast<float>(py) + 0.25f + 0.5f * static_cast<float>(s / 2))
                                   ? 0.25f
                                   : 0.0f;
                // Leaving here also protects the division below: alpha stays above zero as long as
                // the layer's own colour is not fully transparent.
                if (covered <= 0.0f) continue;
                const float a = covered * layer.color.a;
                // The part of the earlier layers that still shows through. Steam of alpha 0.8
                // covering half a pixel gives a = 0.4; over the opaque disc, under is 0.6 and
                // alpha stays 1.
                const float under = out.a * (1.0f - a);
                const float alpha = a + under;
                out = Color((layer.color.r * a + out.r * under) / alpha, (layer.color.g * a + out.g * under) / alpha,
                            (layer.color.b * a + out.b * under) / alpha, alpha);
            }
            texture.SetPixel(px, py, out);
        }
    }
    texture.Apply();
}

std::shared_ptr<engine::Sprite> Paint(const std::string& name, std::vector<Layer> layers) {
    constexpr float kHalf = StoreIcons::kSizePixels / 2.0f;
    // The dark disc behind every picture.
    layers.insert(layers.begin(), {Color(0.12f, 0.15f, 0.24f, 1.0f), Disc(kHalf, kHalf, kHalf - 1.0f)});
    auto texture = std::make_shared<engine::Texture2D>(StoreIcons::kSizePixels, StoreIcons::kSizePixels);
    texture->name = name;
    // Painted when first shown: the store's pictures are made on the way to the menu, headless too.
    texture->PaintOnDemand([layers = std::move(layers)](engine::Texture2D& t) { Fill(t, layers); });
    // A null sprite is passed on, and For then returns null for that item too.
    auto sprite = engine::Sprite::Create(texture);
    if (sprite) sprite->name = name;
    return sprite;
}

// The sticks start at y 44 and are painted first, so the box and its lid band hide them up to y 54
// and they seem to stand inside.
std::shared_ptr<engine::Sprite> ChalkBox() {
    const Color sticks[] = {{0.98f, 0.98f, 0.96f}, {0.98f, 0.7f, 0.78f}, {0.98f, 0.92f, 0.5f}, {0.6f, 0.82f, 0.98f}};
    std::vector<Layer> layers;
    const float tops[] = {72, 80, 70, 76};
    for (int i = 0; i < 4; ++i) {
        // Sticks 8 wide at steps of 11 leave gaps of 3; the last ends at x 68, within the box's 20
        // to 76.
        const float x = 27.0f + 11.0f * static_cast<float>(i);
        layers.push_back({sticks[i], Rect(x, 44, x + 8, tops[i])});
    }
    layers.push_back({Color(0.2f, 0.42f, 0.78f), Rect(20, 16, 76, 52)});
    layers.push_back({Color(0.14f, 0.3f, 0.6f), Rect(20, 46, 76, 54)});
    layers.push_back({Color(0.97f, 0.97f, 0.95f), Rect(30, 24, 66, 36)});
    return Paint("StoreChalkBox", std::move(layers));
}

// The darker star is 5 pixels larger at the tips and shows as a rim; the small pale one sits up
// and to the left as a highlight.
std::shared_ptr<engine::Sprite> GoldStar() {
    return Paint("StoreGoldStar", {{Color(0.78f, 0.52f, 0.05f), Star(48, 45, 42, 18)},
                                   {Color(1.0f, 0.8f, 0.15f), Star(48, 45, 37, 15.5f)},
                                   {Color(1.0f, 0.93f, 0.55f), Star(44, 50, 14, 6)}});
}

// The pot narrows from 48 pixels at the top to 36 at the base. The rim comes last to cover the
// pot's top edge, and it overhangs by 4 pixels on each side.
std::shared_ptr<engine::Sprite> Plant() {
    const Color leaf(0.22f, 0.62f, 0.27f), light(0.36f, 0.76f, 0.34f);
    return Paint("StorePlant", {{leaf, Ellipse(48, 70, 11, 22)},
                                {light, Ellipse(33, 60, 15, 9)},
                                {light, Ellipse(63, 60, 15, 9)},
                                {leaf, Ellipse(37, 76, 9, 13)},
                                {leaf, Ellipse(59, 76, 9, 13)},
                                {Color(0.78f, 0.4f, 0.22f), Polygon({{30, 12}, {66, 12}, {72, 42}, {24, 42}})},
                                {Color(0.64f, 0.3f, 0.16f), Rect(20, 38, 76, 48)}});
}

// The handle is a full ring painted before the body, which hides its left part up to x 64.
std::shared_ptr<engine::Sprite> Mug() {
    const Color china(0.95f, 0.93f, 0.88f);
    return Paint("StoreMug", {{Color(0.75f, 0.77f, 0.82f, 0.8f), Stroke({38, 70}, {38, 84}, 2.5f)},
                              {Color(0.75f, 0.77f, 0.82f, 0.8f), Stroke({50, 70}, {50, 86}, 2.5f)},
                              {china, Ring(66, 38, 14, 8)},
                              {china, Rect(22, 14, 64, 62)},
                              {Color(0.85f, 0.25f, 0.22f), Rect(22, 32, 64, 42)},
                              {Color(0.42f, 0.26f, 0.12f), Ellipse(43, 60, 19, 4)}});
}

// The blue end is half a pixel wider on each side than the dark barrel, so no dark edge shows
// around it.
std::shared_ptr<engine::Sprite> Pen() {
    return Paint("StorePen", {{Color(0.22f, 0.24f, 0.3f), Stroke({30, 30}, {72, 72}, 8)},
                              {Color(0.2f, 0.52f, 0.92f), Stroke({60, 60}, {72, 72}, 8.5f)},
                              {Color(0.85f, 0.86f, 0.9f), Polygon({{14, 14}, {35, 24}, {24, 35}})},
                              {Color(0.35f, 0.92f, 1.0f), Disc(17, 17, 4)}});
}

}  // namespace

// The first call builds all five entries, even for an unknown identifier. Later calls hand out the
// same shared sprites, so a change made to one would show wherever it is used.
std::shared_ptr<engine::Sprite> StoreIcons::For(const std::string& identifier) {
    // Made once: the pictures are immutable, like the other templates of the process.
    static const std::map<std::string, std::shared_ptr<engine::Sprite>> icons = {
        {"classday.chalk", ChalkBox()}, {"classday.stars", GoldStar()}, {"classday.plant", Plant()},
        {"classday.mug", Mug()},        {"classday.pen", Pen()},
    };
    const auto it = icons.find(identifier);
    return it == icons.end() ? nullptr : it->second;
}
