#pragma once
// Any texture drawn in the rectangle — a downloaded house-ad picture, a video player's render texture —
// through the texture-coordinate rectangle `uvRect`. By default the picture is stretched to the rectangle;
// `Fit` keeps its shape inside it (bars of nothing on two sides) and `Cover` keeps its shape over the whole
// rectangle (the overhang cut off), for pictures made for another screen shape than the one they land on.
#include <memory>
#include <vector>

#include "platform/render/Rect.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
public:
    enum class AspectMode { Stretch, Fit, Cover };

    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};
    AspectMode aspectMode = AspectMode::Stretch;

    void SetNativeSize();
    void PopulateDraw(std::vector<UIDrawItem>& out, float groupAlpha) override;

    // The part of `box` a picture of `pictureAspect` (width over height) fills, and the part of `uv` it shows.
    static void Place(AspectMode mode, float pictureAspect, const Rect& box, Rect& quad, Rect& uv);
};

}  // namespace engine
