/*
 * Draws a texture as a single quad over the layout rectangle, with uvRect selecting the part
 * shown.
 */
#include "platform/ui/RawImage.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !texture) return;
    // Counts only the part uvRect selects: a texture 512 pixels wide with a uvRect width of 0.5
    // gives 256.
    rt->sizeDelta = Vector2(static_cast<float>(texture->width()) * uvRect.width,
                            static_cast<float>(texture->height()) * uvRect.height);
}

void RawImage::PopulateDraw(std::vector<UIDrawItem>& out, float groupAlpha) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    UIDrawItem item;
    item.kind = UIDrawItem::Kind::Geometry;
    item.name = gameObject()->name;
    item.localToWorld = transform()->localToWorldMatrix();
    item.rect = r;
    item.texture = texture;
    // Both triangles share the diagonal from lower-left to upper-right.
    AppendGeometry(item, {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}}, {0, 1, 2, 0, 2, 3}, r, uvRect,
                   DrawColor(groupAlpha));
    out.push_back(std::move(item));
}

}  // namespace engine
