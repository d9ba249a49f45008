/*
 * Registers the room on its first enable; registered_ makes later enables return early.
 */
#include "platform/render/RenderRoom.h"

#include "platform/render/RenderWorld.h"

namespace engine {

void RenderRoom::OnEnable() {
    if (registered_) return;
    registered_ = true;
    RenderWorld::Current().Register(this);
}

}  // namespace engine
