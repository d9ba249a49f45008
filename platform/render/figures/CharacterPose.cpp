/*
 * Mixes two poses into one by straight interpolation, limb by limb through BlendLimb, so a pose
 * can creep towards a new target a step at a time.
 */
#include "platform/render/figures/CharacterPose.h"

namespace engine {

namespace {

CharacterLimbPose BlendLimb(const CharacterLimbPose& a, const CharacterLimbPose& b, float t) {
    return {Mathf::LerpUnclamped(a.swing, b.swing, t), Mathf::LerpUnclamped(a.spread, b.spread, t),
            Mathf::LerpUnclamped(a.bend, b.bend, t)};
}

}  // namespace

CharacterPose CharacterPose::Blend(const CharacterPose& a, const CharacterPose& b, float t) {
    t = Mathf::Clamp01(t);
    auto l = [t](float x, float y) { return Mathf::LerpUnclamped(x, y, t); };
    // Starting from b carries over what cannot be mixed halfway: holdingPaper and both hand
    // targets switch at once, while the hand weights below still ease in. With t = 0.25, a hips
    // height going from 0.95 to 0.47 becomes 0.83.
    CharacterPose p = b;
    p.hipsHeight = l(a.hipsHeight, b.hipsHeight);
    p.hipsForward = l(a.hipsForward, b.hipsForward);
    p.spinePitch = l(a.spinePitch, b.spinePitch);
    p.spineRoll = l(a.spineRoll, b.spineRoll);
    p.spineYaw = l(a.spineYaw, b.spineYaw);
    p.headPitch = l(a.headPitch, b.headPitch);
    p.headYaw = l(a.headYaw, b.headYaw);
    p.headRoll = l(a.headRoll, b.headRoll);
    p.leftArm = BlendLimb(a.leftArm, b.leftArm, t);
    p.rightArm = BlendLimb(a.rightArm, b.rightArm, t);
    p.leftLeg = BlendLimb(a.leftLeg, b.leftLeg, t);
    p.rightLeg = BlendLimb(a.rightLeg, b.rightLeg, t);
    p.leftHandWeight = l(a.leftHandWeight, b.leftHandWeight);
    p.rightHandWeight = l(a.rightHandWeight, b.rightHandWeight);
    return p;
}

}  // namespace engine
