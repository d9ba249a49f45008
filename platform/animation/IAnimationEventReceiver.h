#pragma once
// Implemented by components that want every animation event of their object's animator, whatever its name,
// instead of registering a handler per function name.
#include "platform/animation/AnimationEvent.h"

namespace engine {

class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& animationEvent) = 0;
};

}  // namespace engine
