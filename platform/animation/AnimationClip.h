#pragma once
// The part of an animation clip the runtime needs: how long it is, whether it loops and the events placed on
// it. Poses are not stored; the renderer poses characters from the state names, parameters and IK goals.
#include <string>
#include <vector>

#include "platform/animation/AnimationEvent.h"

namespace engine {

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds, > 0
    bool loop = false;
    std::vector<AnimationEvent> events;
};

}  // namespace engine
