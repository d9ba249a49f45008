#pragma once
// OnScreenControlsRequest is how a scene says that the player moves about now and wants the on-screen touch
// controls: while an object carrying it is active, the window shows its stick and buttons (on touch screens);
// with none active (menus, dialogs of their own, cut-scenes) it hides them. It has no behaviour of its own.
#include "platform/engine/Component.h"

namespace engine {

class OnScreenControlsRequest : public Component {
public:
    // True while some active, enabled request is in the loaded scenes.
    static bool AnyActive();
};

}  // namespace engine
