/*
 * Makes sprites only from a texture and a rectangle lying wholly inside it, and converts that
 * rectangle to texture coordinates. The whole-texture overload goes through the same checks.
 */
#include "platform/render/Sprite.h"

#include "platform/engine/Log.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot,
                                       float pixelsPerUnit) {
    if (!texture) {
        Log::Warning("Sprite: no texture");
        return nullptr;
    }
    // Touching the far edge is allowed: in a texture 64 wide, x 32 with width 32 passes and width
    // 33 fails.
    if (rect.width <= 0 || rect.height <= 0 || rect.x < 0 || rect.y < 0 ||
        rect.xMax() > static_cast<float>(texture->width()) || rect.yMax() > static_cast<float>(texture->height())) {
        Log::Warning("Sprite: rectangle outside the texture '" + texture->name + "'");
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    // The name must be read before the next line moves the texture pointer away.
    sprite->name = texture->name;
    sprite->texture = std::move(texture);
    sprite->rect = rect;
    sprite->pivot = pivot;
    sprite->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture) {
    // The size below needs a texture, so null is passed on at once and the other overload logs it.
    if (!texture) return Create(nullptr, Rect());
    Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    return Create(std::move(texture), whole);
}

Rect Sprite::uvRect() const {
    // Without a texture there is no size to divide by, so the full range is returned. Otherwise,
    // in a 128 x 64 texture, the rectangle (32, 16, 64, 32) becomes (0.25, 0.25, 0.5, 0.5).
    if (!texture) return {0, 0, 1, 1};
    float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

}  // namespace engine
