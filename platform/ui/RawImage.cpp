/*
 * Draws a texture as one quad. The aspect mode is settled first, giving the area to fill and the
 * texture region to show, and the result is appended as a single geometry item.
 */
#include "platform/ui/RawImage.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !texture) return;
    rt->sizeDelta = Vector2(static_cast<float>(texture->width()) * uvRect.width,
                            static_cast<float>(texture->height()) * uvRect.height);
}

// `uv` goes in as the region to show and is narrowed only by Cover. The negated comparison also
// sends a NaN aspect to plain stretching. With Fit, a 2:1 picture in a 100 x 100 box gets a
// centred 100 x 50 quad.
void RawImage::Place(AspectMode mode, float pictureAspect, const Rect& box, Rect& quad, Rect& uv) {
    quad = box;
    if (mode == AspectMode::Stretch || !(pictureAspect > 0.0f) || box.width <= 0.0f || box.height <= 0.0f) return;
    const float boxAspect = box.width / box.height;
    const bool wider = pictureAspect > boxAspect;
    if (mode == AspectMode::Fit) {
        const Vector2 size =
            wider ? Vector2(box.width, box.width / pictureAspect) : Vector2(box.height * pictureAspect, box.height);
        quad = Rect(box.center().x - size.x * 0.5f, box.center().y - size.y * 0.5f, size.x, size.y);
        return;
    }
    // A 2:1 picture covering a square box keeps half the width of a full `uv`: width 0.5, x 0.25.
    const Rect whole = uv;
    if (wider) {
        uv.width = whole.width * boxAspect / pictureAspect;
        uv.x = whole.x + (whole.width - uv.width) * 0.5f;
    } else {
        uv.height = whole.height * pictureAspect / boxAspect;
        uv.y = whole.y + (whole.height - uv.height) * 0.5f;
    }
}

void RawImage::PopulateDraw(std::vector<UIDrawItem>& out, float groupAlpha) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r;
    Rect uv = uvRect;
    // The shape is that of the part `uvRect` selects; no texture leaves the aspect at 0, which
    // Place treats as Stretch.
    const float shownHeight = texture ? static_cast<float>(texture->height()) * uvRect.height : 0.0f;
    const float aspect = shownHeight > 0.0f ? static_cast<float>(texture->width()) * uvRect.width / shownHeight : 0.0f;
    Place(aspectMode, aspect, rt->rect(), r, uv);
    UIDrawItem item;
    item.kind = UIDrawItem::Kind::Geometry;
    item.name = gameObject()->name;
    item.localToWorld = transform()->localToWorldMatrix();
    item.rect = r;
    item.texture = texture;
    AppendGeometry(item, {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}}, {0, 1, 2, 0, 2, 3}, r, uv,
                   DrawColor(groupAlpha));
    out.push_back(std::move(item));
}

}  // namespace engine
