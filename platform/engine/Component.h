#pragma once
// Base of every behaviour in a scene. Components are plain classes with public fields that scene builders
// set; the engine calls the overridable callbacks below in the order of the frame (see Engine.h).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/MemberKey.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    bool CompareTag(const std::string& tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Routines: started synchronously up to their first wait.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // Scheduled calls by operation: scaled time, never while the time scale is 0, kept while the object is
    // inactive, cancelled by CancelInvoke or when this component is destroyed.
    template <class T>
    void Invoke(void (T::*member)(), float delaySeconds) {
        ScheduleCall(
            MemberKey::Of(member), [this, member] { (static_cast<T*>(this)->*member)(); }, delaySeconds, -1.0f);
    }
    template <class T>
    void InvokeRepeating(void (T::*member)(), float delaySeconds, float repeatSeconds) {
        ScheduleCall(
            MemberKey::Of(member), [this, member] { (static_cast<T*>(this)->*member)(); }, delaySeconds, repeatSeconds);
    }
    template <class T>
    void CancelInvoke(void (T::*member)()) {
        MemberKey key = MemberKey::Of(member);
        CancelCalls(&key);
    }
    void CancelInvoke() { CancelCalls(nullptr); }
    template <class T>
    bool IsInvoking(void (T::*member)()) const {
        return HasCall(MemberKey::Of(member));
    }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(Collision& collision) {}
    virtual void OnCollisionStay(Collision& collision) {}
    virtual void OnAnimatorIK(int layerIndex) {}

    // Engine bookkeeping, readable by platform systems.
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    // Live (not destroyed), awake, and on an active object: may receive physics and animation callbacks.
    bool ReceivesCallbacks() const;
    // Whether this component's class overrides OnAnimatorIK (the IK pass calls no one else).
    bool overridesAnimatorIK() const { return tickMask_ & 8u; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Engine;
    void ScheduleCall(const MemberKey& key, std::function<void()> fn, float delay, float repeat);
    void CancelCalls(const MemberKey* key);
    bool HasCall(const MemberKey& key) const;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool queuedForStart_ = false;
    int routineCount_ = 0;
    int callCount_ = 0;
    // Which of FixedUpdate, Update, LateUpdate and OnAnimatorIK (bits 0 to 3) this component's class
    // overrides, as GameObject::AddComponent sees it, and its slot in each of the engine's tick lists.
    uint8_t tickMask_ = 0b1111;
    size_t tickSlot_[3] = {SIZE_MAX, SIZE_MAX, SIZE_MAX};
    size_t typeBucket_ = SIZE_MAX;  // the engine's list of live components of this one's most-derived type
    size_t typeSlot_ = 0;
};

}  // namespace engine

// Component's query templates are defined in GameObject.h, after the class they forward to.
#include "platform/engine/GameObject.h"
