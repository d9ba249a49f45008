/*
 * Registers a renderer on its first enable only; registering again would put it in the walk twice.
 */
#include "platform/render/Renderer.h"

#include "platform/render/RenderWorld.h"

namespace engine {

void Renderer::OnEnable() {
    if (registered_) return;
    registered_ = true;
    RenderWorld::Current().Register(this);
}

}  // namespace engine
