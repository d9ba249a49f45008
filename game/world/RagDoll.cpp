/*
 * Adds up frame time against a limit drawn in Start and, once past it, switches the animator off
 * whenever a frame finds it enabled.
 */
#include "game/world/RagDoll.h"

#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

void RagDoll::Start() {
    time = engine::Random::Range(1.0f, 4.0f);
}

void RagDoll::Update() {
    counter += engine::Time::deltaTime();
    if (counter <= time) return;
    if (auto* animator = GetComponent<engine::Animator>(); animator && animator->enabled()) animator->SetEnabled(false);
}
