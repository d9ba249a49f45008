/*
 * Builds one textured draw item per image from a local outline. PopulateDraw takes the layout
 * rectangle, fits it to the sprite's aspect if asked, then chooses a quad for unfilled, full or
 * straight-cut images and a RadialFan for radial cuts. AppendGeometry maps the outline against the
 * whole fitted rectangle, so a partial fill crops the sprite instead of squeezing it. Angles are
 * degrees anticlockwise from the local x axis, and a negative sweep runs clockwise.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {

Vector2 Direction(float degrees) {
    float r = degrees * Mathf::Deg2Rad;
    return {std::cos(r), std::sin(r)};
}

// Where a ray from `c` (inside or on the border of `r`) along `d` leaves the rectangle.
Vector2 Exit(const Vector2& c, const Vector2& d, const Rect& r) {
    // The nearest side facing the ray wins. From the centre of a 100 by 50 rectangle at 45
    // degrees, the right side is 70.7 away and the top 35.4, so the exit is (25, 25) from the
    // centre. An axis with almost no movement is skipped to avoid dividing by zero.
    float t = 1e30f;
    if (d.x > 1e-6f) t = std::min(t, (r.xMax() - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.xMin() - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.yMax() - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.yMin() - c.y) / d.y);
    if (t > 1e29f) t = 0;
    return c + d * t;
}

// The part of `r` swept by the ray from `centre` starting at `start` degrees through `sweep` degrees
// (negative: clockwise), as a fan. The rectangle's corners inside the sweep join the fan so that its outer
// edge follows the rectangle exactly.
void RadialFan(const Rect& r, const Vector2& centre, float start, float sweep, std::vector<Vector2>& pts,
               std::vector<uint32_t>& idx) {
    // Holds offsets from `start` in the direction of the sweep, so both directions share the same
    // sorting and range test.
    std::vector<float> angles{0.0f};
    const float span = std::fabs(sweep);
    for (Vector2 corner : {r.min(), Vector2(r.xMin(), r.yMax()), r.max(), Vector2(r.xMax(), r.yMin())}) {
        Vector2 d = corner - centre;
        // A fan centred on a corner has no direction towards that corner.
        if (glm::dot(d, d) < 1e-10f) continue;
        float a = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
        // Adding 720 keeps the value positive before fmod: start -90 and a corner at -180 give
        // -90, then 630, then 270.
        float rel = std::fmod((sweep < 0 ? start - a : a - start) + 720.0f, 360.0f);
        // Corners at either end are left out because 0 and span already supply those points.
        if (rel > 1e-4f && rel < span - 1e-4f) angles.push_back(rel);
    }
    angles.push_back(span);
    std::sort(angles.begin(), angles.end());
    pts.push_back(centre);
    for (float rel : angles) pts.push_back(Exit(centre, Direction(sweep < 0 ? start - rel : start + rel), r));
    // Index 0 must be the centre, so `pts` has to be empty on entry.
    for (uint32_t i = 1; i + 1 < pts.size(); ++i) idx.insert(idx.end(), {0u, i, i + 1});
}

}  // namespace

void Image::SetFillAmount(float amount) {
    // NaN is caught before the clamp because comparisons with it are false.
    fillAmount_ = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount);
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite) return;
    rt->sizeDelta = sprite->rect.size();
}

void Image::PopulateDraw(std::vector<UIDrawItem>& out, float groupAlpha) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    if (preserveAspect && sprite && sprite->rect.height > 0 && r.height > 0) {
        const float spriteAspect = sprite->rect.width / sprite->rect.height;
        const float rectAspect = r.width / r.height;
        Vector2 c = r.center();
        // A 200 by 100 sprite in a 100 by 100 rectangle keeps width 100 and gets height 50,
        // centred vertically.
        if (spriteAspect > rectAspect) {
            float h = r.width / spriteAspect;
            r = {r.x, c.y - h * 0.5f, r.width, h};
        } else {
            float w = r.height * spriteAspect;
            r = {c.x - w * 0.5f, r.y, w, r.height};
        }
    }
    const bool filled = type == Type::Filled;
    if (filled && fillAmount_ <= 0.0f) return;

    std::vector<Vector2> pts;
    std::vector<uint32_t> idx;
    auto quad = [&](const Rect& q) {
        pts = {q.min(), {q.xMin(), q.yMax()}, q.max(), {q.xMax(), q.yMin()}};
        idx = {0, 1, 2, 0, 2, 3};
    };
    if (!filled || fillAmount_ >= 1.0f) {
        quad(r);
    } else {
        const float f = fillAmount_;
        const float cw = fillClockwise ? -1.0f : 1.0f;
        // Wraps any value, negative ones included, into 0..3 so it can index the four-entry tables
        // below: -1 becomes 3.
        const int origin = ((fillOrigin % 4) + 4) % 4;
        switch (fillMethod) {
            case FillMethod::Horizontal:
                quad(origin % 2 == 0 ? Rect(r.x, r.y, r.width * f, r.height)
                                     : Rect(r.xMax() - r.width * f, r.y, r.width * f, r.height));
                break;
            case FillMethod::Vertical:
                quad(origin % 2 == 0 ? Rect(r.x, r.y, r.width, r.height * f)
                                     : Rect(r.x, r.yMax() - r.height * f, r.width, r.height * f));
                break;
            case FillMethod::Radial90: {
                const Vector2 corners[4] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
                // Clockwise from the edge that runs up (lower-left) round the corner; anticlockwise the other way.
                const float cwStart = 90.0f - 90.0f * static_cast<float>(origin);
                // For origin 2, the upper-right corner, clockwise runs from -90 towards -180 and
                // anticlockwise from -180 towards -90, both inside the rectangle.
                const float start = fillClockwise ? cwStart : cwStart - 90.0f;
                RadialFan(r, corners[origin], start, cw * 90.0f * f, pts, idx);
                break;
            }
            case FillMethod::Radial180: {
                const Vector2 c = r.center();
                const Vector2 edges[4] = {{c.x, r.yMin()}, {r.xMin(), c.y}, {c.x, r.yMax()}, {r.xMax(), c.y}};
                const float inward = 90.0f - 90.0f * static_cast<float>(origin);  // from the bottom edge: up
                // Starts a quarter turn before the inward direction, so half a fill ends pointing
                // straight in. Clockwise from the bottom edge runs from 180 through 90 to 0.
                const float start = inward - cw * 90.0f;
                RadialFan(r, edges[origin], start, cw * 180.0f * f, pts, idx);
                break;
            }
            case FillMethod::Radial360: {
                const float start = -90.0f + 90.0f * static_cast<float>(origin);  // bottom, right, top, left
                RadialFan(r, r.center(), start, cw * 360.0f * f, pts, idx);
                break;
            }
        }
    }
    UIDrawItem item;
    item.kind = UIDrawItem::Kind::Geometry;
    item.name = gameObject()->name;
    item.localToWorld = transform()->localToWorldMatrix();
    // The full layout rectangle, which can be larger than the aspect-fitted `r` used for the
    // geometry.
    item.rect = rt->rect();
    if (sprite) item.texture = sprite->texture;
    AppendGeometry(item, pts, idx, r, sprite ? sprite->uvRect() : Rect(0, 0, 1, 1), DrawColor(groupAlpha));
    out.push_back(std::move(item));
}

}  // namespace engine
