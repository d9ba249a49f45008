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
    const bool opening = info.IsName(openState), closing = info.IsName(closeState);
    // A swing starts from wherever the leaf is, so a door that starts out "closing" stays shut and one
    // closed halfway through opening does not jump open first.
    if (info.name != lastState_ || info.normalizedTime < lastTime_) fromAngle_ = angle_;
    lastState_ = info.name;
    lastTime_ = info.normalizedTime;
    if (!opening && !closing) return;
    angle_ = Mathf::LerpUnclamped(fromAngle_, opening ? openAngle : 0.0f, Ease(info.normalizedTime));
    leaf->SetLocalRotation(closedRotation_ * Quat::AngleAxis(angle_, Vec::up));
}

}  // namespace engine
