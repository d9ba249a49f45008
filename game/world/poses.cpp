/*
 * Settles the pose number once at start, then passes it to the animator if there is one.
 */
#include "game/world/poses.h"

#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"

void poses::Start() {
    if (pose <= 0 || pose > kMaxPose) pose = engine::Random::Range(1, kMaxPose);
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetInteger(kPoseParameter, pose);
}
