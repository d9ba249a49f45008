/*
 * Scans the loaded requests on every call and stops at the first active, enabled one.
 */
#include "platform/input/OnScreenControlsRequest.h"

#include "platform/engine/GameObject.h"

namespace engine {

bool OnScreenControlsRequest::AnyActive() {
    for (OnScreenControlsRequest* request : FindObjectsOfType<OnScreenControlsRequest>())
        if (request->isActiveAndEnabled()) return true;
    return false;
}

}  // namespace engine
