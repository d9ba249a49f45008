#pragma once
// Any texture drawn in the rectangle as it is — a downloaded house-ad picture, a video player's render
// texture — through the texture-coordinate rectangle `uvRect`.
#include <memory>
#include <vector>

#include "platform/render/Rect.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};

    void SetNativeSize();
    void PopulateDraw(std::vector<UIDrawItem>& out, float groupAlpha) override;
};

}  // namespace engine
