#pragma once
// Shared pieces of the animation tests: a journal of callbacks in the order they happened, a component that
// writes its frame callbacks into it, and an animator on a fresh object bound to a given controller.
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "tests/support/Journal.h"

namespace animtest {

using ::Journal;

class FrameRecorder : public engine::Component {
public:
    Journal* journal = nullptr;
    void Update() override { journal->lines.push_back("Update"); }
    void LateUpdate() override { journal->lines.push_back("LateUpdate"); }
    void OnAnimatorIK(int layer) override { journal->lines.push_back("IK" + std::to_string(layer)); }
};

// An animator on a new object named `name`, playing `controller`.
inline engine::Animator* MakeAnimator(std::shared_ptr<engine::AnimatorController> controller,
                                      const std::string& name = "character") {
    auto* go = engine::GameObject::Create(name);
    auto* a = go->AddComponent<engine::Animator>();
    a->SetRuntimeAnimatorController(std::move(controller));
    return a;
}

}  // namespace animtest
