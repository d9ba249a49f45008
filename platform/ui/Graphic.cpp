/*
 * Gives widgets a common way to be hit-tested, coloured and turned into vertices. A subclass
 * builds its outline in local coordinates, then AppendGeometry carries it to world space and
 * derives texture coordinates from each point's place in a rectangle.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}
Canvas* Graphic::canvas() const {
    return gameObject()->GetComponentInParent<Canvas>();
}

Color Graphic::DrawColor(float groupAlpha) const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b,
            color.a * tint.a * Mathf::Clamp01(groupAlpha) * Mathf::Clamp01(rendererAlpha)};
}

bool Graphic::Raycast(const Vector2& screen, Vector3* worldHit, float* distance) {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    Vector2 local;
    // worldHit and distance are filled once the plane is hit, even if the point then falls outside
    // the rectangle.
    return rt->ScreenPointToLocalPoint(screen, local, worldHit, distance) && rt->rect().Contains(local);
}

void Graphic::AppendGeometry(UIDrawItem& item, const std::vector<Vector2>& points, const std::vector<uint32_t>& indices,
                             const Rect& rect, const Rect& uvRect, const Color& color) {
    // Shifts this call's indices past vertices already in the item: with four present, index 0
    // becomes 4.
    const uint32_t base = static_cast<uint32_t>(item.vertices.size());
    for (const Vector2& p : points) {
        Vector2 f((rect.width != 0 ? (p.x - rect.x) / rect.width : 0.0f),
                  (rect.height != 0 ? (p.y - rect.y) / rect.height : 0.0f));
        UIVertex v;
        v.position = Vector3(item.localToWorld * Vector4(p, 0.0f, 1.0f));
        v.uv = uvRect.min() + f * uvRect.size();
        v.color = color;
        item.vertices.push_back(v);
    }
    for (uint32_t i : indices) item.indices.push_back(base + i);
}

}  // namespace engine
