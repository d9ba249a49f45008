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

bool HingeVisual::InState(const std::string& current, const std::string& wanted) const {
    if (current.empty()) return false;
    if (wanted == current) return true;
    // A full "<layer>.<state>" path names the state too; only then is the layer's name looked up.
    const size_t dot = wanted.size() - current.size() - 1;
    return wanted.size() > current.size() && wanted[dot] == '.' && wanted.ends_with(current) &&
           wanted.compare(0, dot, animator->GetLayerName(0)) == 0;
}

void HingeVisual::LateUpdate() {
    if (!started_ || !leaf || !animator) return;
    // Read by reference each frame rather than through a state snapshot, which copies the names.
    const std::string& state = animator->currentStateName(0);
    const float time = animator->currentNormalizedTime(0);
    const bool opening = InState(state, openState), closing = InState(state, closeState);
    // A swing starts from wherever the leaf is, so a door that starts out "closing" stays shut and one
    // closed halfway through opening does not jump open first.
    if (state != lastState_ || time < lastTime_) {
        fromAngle_ = angle_;
        lastState_ = state;
    }
    lastTime_ = time;
    if (!opening && !closing) return;
    angle_ = Mathf::LerpUnclamped(fromAngle_, opening ? openAngle : 0.0f, Ease(time));
    leaf->SetLocalRotation(closedRotation_ * Quat::AngleAxis(angle_, Vec::up));
}

}  // namespace engine
