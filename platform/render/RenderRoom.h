#pragma once
// A closed space for drawing. From a camera inside the room's air, anything lying wholly outside it can show
// only through one of its openings (a doorway, a hole in a wall): RenderWorld draws such a renderer only
// when its box reaches into the view through an opening the camera sees. The walls must be solid apart from
// the openings listed; a room with a see-through wall must list that wall as an opening.
//
// Both the air and the openings are in world space; the room registers with RenderWorld when first enabled.
#include <vector>

#include "platform/engine/Bounds.h"
#include "platform/engine/Component.h"

namespace engine {

class RenderRoom : public Component {
public:
    // A flat rectangle: its centre and half its two sides.
    struct Opening {
        Vector3 center{0};
        Vector3 halfWidth{0};
        Vector3 halfHeight{0};
    };

    Bounds air;  // the inside, up to the walls' inner faces
    std::vector<Opening> openings;

    void OnEnable() override;

private:
    bool registered_ = false;
};

}  // namespace engine
