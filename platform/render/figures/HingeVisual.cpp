#include "platform/render/figures/HingeVisual.h"

#include "platform/engine/GameObject.h"

namespace engine {

namespace {
float Ease(float t) {
    t = Mathf::Clamp01(t);
    return t * t * (3 - 2 * t);
}
}  // namespace

void HingeVisual::Start() {
    if (!leaf) leaf = transform();
    if (!animator) {
        Animator* a = GetComponent<Animator>();
        if (!a) a = gameObject()->GetComponentInParent<Animator>();
        animator = a;
    }
    closedRotation_ = leaf->localRotation();
    started_ = true;
}

void HingeVisual::LateUpdate() {
    if (!started_ || !leaf || !animator) return;
    const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    if (info.IsName(openState))
        angle_ = openAngle * Ease(info.normalizedTime);
    else if (info.IsName(closeState))
        angle_ = openAngle * (1.0f - Ease(info.normalizedTime));
    else
        return;
    leaf->SetLocalRotation(closedRotation_ * Quat::AngleAxis(angle_, Vec::up));
}

}  // namespace engine
