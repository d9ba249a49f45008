#pragma once
// The posture of a primitive character, in angles a reader can picture: how far each limb swings forward,
// spreads out from the body or bends at the middle joint, how the upper body leans and where the head
// turns. Poses blend as plain numbers, so moving from one to another (standing up, raising a hand) is a
// smooth morph. IK targets, when weighted, replace the arm angles with the hand positions they ask for.
#include <array>

#include "platform/engine/Math.h"

namespace engine {

struct CharacterLimbPose {
    float swing = 0;   // degrees forward (negative: backward)
    float spread = 0;  // degrees outward from the body
    float bend = 0;    // degrees at the elbow or knee (elbows fold forward, knees backward)
};

struct CharacterPose {
    float hipsHeight = 0.95f;  // pelvis above the feet, in the character's own units
    float hipsForward = 0.0f;  // pelvis shifted along the facing
    float spinePitch = 0;      // lean forward
    float spineRoll = 0;       // lean to the character's right
    float spineYaw = 0;        // turn to the right
    float headPitch = 0;       // look down
    float headYaw = 0;         // look right
    float headRoll = 0;
    CharacterLimbPose leftArm, rightArm, leftLeg, rightLeg;
    bool holdingPaper = false;  // a sheet in the right hand (handing homework over)

    // Hand targets in the character's local space (feet at the origin, facing +Z), with weights 0..1.
    Vector3 leftHandTarget{0}, rightHandTarget{0};
    float leftHandWeight = 0, rightHandWeight = 0;

    // Moves every number from `a` towards `b` by `t` (0..1); flags and targets take b's.
    static CharacterPose Blend(const CharacterPose& a, const CharacterPose& b, float t);
};

}  // namespace engine
