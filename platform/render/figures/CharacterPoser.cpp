/*
 * Computes a full target pose from the activity, the walk phase and the clock, keeping no state
 * between calls. Evaluate first settles legs and hips, then runs through the upper-body activities
 * in a fixed order, each overwriting just the fields it cares about. What an earlier layer set and
 * no later one touches stays, so activities combine.
 */
#include "platform/render/figures/CharacterPoser.h"

#include <cmath>

namespace engine {

float CharacterPoser::StrideFrequency(float forward) {
    // Runs from 0.9 cycles at a standstill to 1.8 at full walk. The phase thus keeps turning while
    // idle, which does not show because Evaluate multiplies every walking term by the speed.
    return 0.9f + 0.9f * Mathf::Clamp01(std::fabs(forward));
}

CharacterPose CharacterPoser::Evaluate(const CharacterActivity& a, float walkPhase, float time) {
    CharacterPose p;
    const float breathe = std::sin(time * 1.7f);

    // Arms rest a little away from the body, elbows soft.
    p.leftArm = {2, 7, 10};
    p.rightArm = {2, 7, 10};
    p.spinePitch = 1.5f * breathe;

    // Cheering, handing over a paper and answering get the character up, so they cancel the seat
    // even while the sitting flag is set.
    const bool sitting = a.sitting && !a.cheering && !a.givingPaper && !(a.talking && a.talkValue == 1);
    if (sitting) {
        p.hipsHeight = kSeatHeight;
        p.hipsForward = 0.0f;
        p.leftLeg = {88, 4, 88};
        p.rightLeg = {88, 4, 88};
        p.spinePitch = 4 + 1.0f * breathe;
    } else {
        const float f = Mathf::Clamp(std::fabs(a.forward), 0.0f, 1.5f);
        const float s = std::sin(walkPhase);
        const float c = std::cos(walkPhase);
        p.hipsHeight = kStandingHipsHeight - 0.02f * f + 0.03f * f * std::fabs(std::sin(walkPhase));
        p.leftLeg = {28 * f * s, 2, 8 * f + 38 * f * std::max(0.0f, -c)};
        p.rightLeg = {-28 * f * s, 2, 8 * f + 38 * f * std::max(0.0f, c)};
        // Arms swing against the leg on their side: at f = 1 and phase π/2 the left leg is 28
        // degrees forward and the left arm 24 back.
        p.leftArm.swing = -24 * f * s;
        p.rightArm.swing = 24 * f * s;
        p.leftArm.bend = 10 + 18 * f;
        p.rightArm.bend = 10 + 18 * f;
        p.spinePitch += 4 * f;
    }

    // Upper-body activities, the most telling one last so it wins.
    if (a.writing) {
        p.leftArm = {42, 10, 78};
        p.rightArm = {40 + 3 * std::sin(time * 9.0f), 12, 80 + 4 * std::sin(time * 7.0f)};
        p.spinePitch = 14;
        p.headPitch = 24;
    }
    // Only the left arm is replaced, so a character that also writes keeps its right hand moving.
    if (a.cheating) {
        p.spineRoll = 11;
        p.spineYaw = 14;
        p.headYaw = 38 + 10 * std::sin(time * 1.3f);
        p.headPitch = 12;
        p.leftArm = {40, 10, 80};
    }
    if (a.talking) {
        p.headPitch = 4 * std::sin(time * 4.5f);
        const float gesture = 12 * std::sin(time * 3.2f);
        if (a.talkValue == 1) {  // answering: on its feet, both hands explaining
            p.leftArm = {38 + gesture, 14, 70};
            p.rightArm = {38 - gesture, 14, 70};
        } else if (a.talkValue == 2) {
            p.leftArm = {34 + gesture, 12, 75};
        } else {
            p.rightArm = {34 + gesture, 12, 75};
        }
        if (sitting) p.headYaw = 30;  // chatting with the neighbour
    }
    if (a.handRaised) {
        p.rightArm = {172, 8 + 6 * std::sin(time * 5.0f), 8};
        p.headPitch = -6;
    }
    if (a.givingPaper) {
        p.rightArm = {78, 6, 8};
        p.holdingPaper = true;
        p.spinePitch = 8;
    }
    if (a.cheering) {
        if (a.cheerValue == 1) {  // disappointed: head down, a hand to the forehead
            p.spinePitch = 16;
            p.headPitch = 28;
            p.leftArm = {8, 4, 12};
            p.rightArm = {128, 22, 128};
            p.hipsHeight -= 0.02f;
        } else {
            const float bounce = std::fabs(std::sin(time * 7.0f));
            p.leftArm = {160, 28 + 10 * bounce, 14};
            p.rightArm = {160, 28 + 10 * bounce, 14};
            p.headPitch = -12;
            p.hipsHeight += 0.05f * bounce;
        }
    }
    return p;
}

}  // namespace engine
