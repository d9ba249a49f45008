#pragma once
// A sprite (or a plain colour without one) drawn in the rectangle. A Filled image shows only the part given
// by fillAmount, cut horizontally, vertically or radially from `fillOrigin` — loading bars, countdown rings
// and rating stars. Sliced and Tiled draw as Simple.
//
// fillOrigin per method: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90 0 lower-left,
// 1 upper-left, 2 upper-right, 3 lower-right corner; Radial180 0 bottom, 1 left, 2 top, 3 right edge;
// Radial360 0 bottom, 1 right, 2 top, 3 left.
#include <memory>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; a value that is not a number reads as 0.
    void SetFillAmount(float amount);
    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();

    void PopulateDraw(std::vector<UIDrawItem>& out, float groupAlpha) override;

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
