/*
 * Forwards a component's routines, scheduled calls and enable changes to the running engine, which
 * holds the lists behind them, while the component itself keeps only flags, counters and list
 * slots.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace engine {

Component::~Component() {
    // Normally unlisted when its object is destroyed or its scene unloaded; this covers any other way out.
    if (typeBucket_ != SIZE_MAX && Engine::HasCurrent()) Engine::Current().UnindexComponent(this);
}

Transform* Component::transform() const {
    return gameObject_->transform();
}

void Component::SetEnabled(bool value) {
    // With no engine running only the flag changes; neither OnEnable nor OnDisable is delivered.
    if (!Engine::HasCurrent()) {
        enabled_ = value;
        return;
    }
    Engine::Current().EnableComponent(this, value);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

// Unlike isActiveAndEnabled this leaves enabled_ out, so a disabled component that is awake on an
// active object still qualifies.
bool Component::ReceivesCallbacks() const {
    return awoken_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy() && !gameObject_->IsDestroyed();
}

bool Component::CompareTag(const std::string& tag) const {
    return gameObject_->CompareTag(tag);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return Engine::Current().StartRoutine(this, std::move(routine));
}
void Component::StopCoroutine(const RoutineHandle& handle) {
    Engine::Current().StopRoutine(handle);
}
void Component::StopAllCoroutines() {
    Engine::Current().StopRoutines(this);
}

void Component::ScheduleCall(const MemberKey& key, std::function<void()> fn, float delay, float repeat) {
    Engine::Current().ScheduleCall(this, key, std::move(fn), delay, repeat);
}
// A null key cancels all the calls of this component; otherwise only those made for that member.
void Component::CancelCalls(const MemberKey* key) {
    Engine::Current().CancelCalls(this, key);
}
bool Component::HasCall(const MemberKey& key) const {
    return Engine::Current().HasCall(this, key);
}

}  // namespace engine
