#pragma once
// A snapshot of one layer's state as GetCurrentAnimatorStateInfo / GetNextAnimatorStateInfo report it.
// normalizedTime counts whole loops in its integer part and keeps growing past 1 for a clip that does not
// loop (the pose holds its last frame), as callers comparing it against 1 expect.
#include <string>
#include <string_view>

namespace engine {

struct AnimatorStateInfo {
    std::string name;      // the state's own name, e.g. "DoorOpen"
    std::string fullPath;  // "<layer name>.<state name>"
    float normalizedTime = 0.0f;
    float length = 0.0f;  // clip length in seconds
    float speed = 1.0f;   // the state's speed
    float speedMultiplier = 1.0f;
    bool loop = false;

    // True for the state's name or its full path; false for an empty snapshot (no state).
    bool IsName(std::string_view stateName) const {
        return !name.empty() && (stateName == name || stateName == fullPath);
    }
};

}  // namespace engine
