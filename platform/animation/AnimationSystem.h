#pragma once
// The engine service that runs the animators. Once a frame, after Update and the routines, it advances every
// enabled animator on an active object (state time, transitions, animation events) and then runs the IK pass
// of each whose goals are being read (the others owe it until a read), so that OnAnimatorIK sees the states and
// parameters the frame ended with and LateUpdate sees the goals. Animators register themselves when they
// awake; removed ones drop out on their own.
#include <cstddef>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace engine {

class Animator;

class AnimationSystem : public IEngineSystem {
public:
    // The service of the running engine, made on first use.
    static AnimationSystem& Get();

    void Register(Animator* animator);
    void OnAnimationUpdate(float deltaSeconds) override;

    // Animators registered and not yet removed.
    size_t animatorCount() const;

private:
    std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
