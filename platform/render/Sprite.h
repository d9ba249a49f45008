#pragma once
// A rectangle of a texture shown by a user-interface image (icons, tick marks, rating stars). The rectangle is
// in texture pixels from the lower-left corner.
#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/render/Rect.h"
#include "platform/render/Texture2D.h"

namespace engine {

class Sprite {
public:
    // Null (logged) when the texture is missing or the rectangle leaves it.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                          const Vector2& pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);
    // The whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture);

    std::string name;
    std::shared_ptr<Texture2D> texture;
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;

    // The rectangle in texture coordinates (0..1).
    Rect uvRect() const;
};

}  // namespace engine
