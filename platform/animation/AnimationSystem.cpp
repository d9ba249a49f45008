/*
 * Drives the animators in two passes, so every Advance, with the event handlers it calls, has
 * finished before the first IK callback runs.
 */
#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animator.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {
// Asked again in the IK pass, because a handler may have disabled an animator since its Advance.
bool Runs(const Animator* a) {
    return a && a->isActiveAndEnabled() && a->ReceivesCallbacks();
}
}  // namespace

AnimationSystem& AnimationSystem::Get() {
    return *Engine::Current().GetOrAddService<AnimationSystem>();
}

void AnimationSystem::Register(Animator* animator) {
    if (animator) animators_.emplace_back(animator);
}

size_t AnimationSystem::animatorCount() const {
    size_t n = 0;
    for (auto& a : animators_) n += a ? 1 : 0;
    return n;
}

void AnimationSystem::OnAnimationUpdate(float deltaSeconds) {
    // Compacting only here keeps the indexes steady during both passes.
    std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
    // Animators that awaken during this pass (added by an event handler) join next frame.
    const size_t count = animators_.size();
    for (size_t i = 0; i < count; ++i) {
        // Fetched by index each time: a handler that registers an animator may reallocate the
        // vector.
        Animator* a = animators_[i].get();
        if (!Runs(a)) continue;
        a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : deltaSeconds);
    }
    for (size_t i = 0; i < count; ++i) {
        Animator* a = animators_[i].get();
        if (Runs(a)) a->RunIKPass();
    }
}

}  // namespace engine
