#pragma once
// A named call placed at a point of an animation clip. When playback crosses the point, the animator hands the
// event to the handlers its object's components registered under `functionName` (and to every component that
// implements IAnimationEventReceiver), with the optional argument values below.
#include <string>

namespace engine {

struct AnimationEvent {
    float time = 0.0f;  // seconds into the clip
    std::string functionName;
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;
};

}  // namespace engine
