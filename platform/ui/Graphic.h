#pragma once
// Base of the widgets that show something inside a canvas (text, image, raw image). A graphic is drawn in its
// RectTransform's rectangle and, while `raycastTarget` is set, takes the pointer over that rectangle — even
// when fully transparent — and so blocks whatever lies under it.
//
// The colour drawn is `color`, tinted by the state of a selectable that targets this graphic and faded by
// its canvas groups.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/UIDrawList.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    // Set by the renderer-side state of widgets, not by scene code: a button's state colour, a toggle's
    // check mark fade.
    Color tint = Color::white();
    float rendererAlpha = 1.0f;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    Color DrawColor(float groupAlpha) const;
    // Whether the screen point lies on this graphic's rectangle.
    virtual bool Raycast(const Vector2& screen, Vector3* worldHit = nullptr, float* distance = nullptr);
    // Appends this frame's draw items; the RectTransform is current.
    virtual void PopulateDraw(std::vector<UIDrawItem>& out, float groupAlpha) = 0;

protected:
    // A textured quad or polygon fan in local coordinates, carried to the world.
    static void AppendGeometry(UIDrawItem& item, const std::vector<Vector2>& points,
                               const std::vector<uint32_t>& indices, const Rect& rect, const Rect& uvRect,
                               const Color& color);
};

}  // namespace engine
