/*
 * Fetches the settings from the current engine's services, so a different engine brings different
 * settings.
 */
#include "platform/render/RenderSettings.h"

#include "platform/engine/Engine.h"

namespace engine {

RenderSettings& RenderSettings::Current() {
    return *Engine::Current().GetOrAddService<RenderSettings>();
}

}  // namespace engine
