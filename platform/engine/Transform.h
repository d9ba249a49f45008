#pragma once
// Position, rotation and scale of a scene object and its place in the hierarchy. World values are derived
// from the parent chain and cached; every change bumps `version()` so systems such as physics can tell
// which transforms moved since they last looked.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Transform;

// A system that mirrors transforms elsewhere (physics) and wants to hear of their changes instead of polling
// every one of them: told once at the first change after it took the last one (TakeChange), and when the
// transform goes away.
class ITransformWatcher {
public:
    virtual void OnTransformChanged(Transform& transform) = 0;
    virtual void OnTransformGone(Transform& transform) = 0;

protected:
    ~ITransformWatcher() = default;
};

class Transform final : public Component {
public:
    ~Transform() override;

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    // Derived from the quaternion on each call, so the angles may differ from those passed to the
    // setter while meaning the same rotation.
    Vector3 localEulerAngles() const { return Quat::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quat::Euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 eulerAngles() const { return Quat::EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quat::Euler(e)); }

    Vector3 forward() const { return rotation() * Vec::forward; }
    Vector3 right() const { return rotation() * Vec::right; }
    Vector3 up() const { return rotation() * Vec::up; }
    void SetForward(const Vector3& f) { SetRotation(Quat::LookRotation(f)); }

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    // Directions are only rotated: unlike TransformPoint, position and scale have no effect, so
    // length is kept.
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }

    void Translate(const Vector3& delta, bool worldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void LookAt(const Vector3& target, const Vector3& worldUp = Vec::up);
    void LookAt(const Transform& target) { LookAt(target.position()); }

    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    // Throws std::out_of_range for a bad index; a negative one turns into a huge size_t and throws
    // as well.
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    // A live view: SetParent on a child alters this vector, so copy it before reparenting in a
    // loop.
    const std::vector<Transform*>& children() const { return children_; }
    Transform* Find(const std::string& childName) const;  // direct child, or a "a/b" path
    Transform* root();
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetAsLastSibling();

    // Compare for inequality with the last value seen and don't count moves: one call can raise it
    // several times, and an ancestor's move raises it too.
    uint64_t version() const { return version_; }

    // One watcher at a time; null stops watching.
    void SetWatcher(ITransformWatcher* watcher) {
        watcher_ = watcher;
        changeReported_ = false;
    }
    ITransformWatcher* watcher() const { return watcher_; }
    // The watcher has caught up with this transform: the next change is reported again.
    void TakeChange() { changeReported_ = false; }

private:
    friend class GameObject;
    friend class Engine;
    void MarkDirty();

    Vector3 localPosition_{0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Matrix4x4 world_{1};
    mutable Quaternion worldRotation_{1, 0, 0, 0};
    mutable bool dirty_ = true;
    mutable bool rotationDirty_ = true;  // worldRotation_ is stale; cleared by rotation()
    mutable Vector3 worldScale_{1};
    mutable bool scaleDirty_ = true;  // worldScale_ is stale; cleared by lossyScale()
    uint64_t version_ = 1;
    ITransformWatcher* watcher_ = nullptr;
    bool changeReported_ = false;
};

}  // namespace engine
