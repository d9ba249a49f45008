/*
 * Stores local position, rotation and scale and derives world values on demand through the parent
 * chain. Setters write a local value and call MarkDirty, which flags the cached world values of
 * the whole subtree, bumps versions and tells watchers. Getters then recompute only what is
 * flagged, refreshing stale ancestors on the way. World-space setters first convert their argument
 * into the parent's space, so the local values stay the single source.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace engine {

Transform::~Transform() {
    if (watcher_) watcher_->OnTransformGone(*this);
}

// The matrix, rotation and scale caches are refreshed separately, so a transform can have a fresh
// rotation while dirty_ is still set. That is why the rotation and scale flags are raised before
// the early return.
void Transform::MarkDirty() {
    ++version_;
    if (watcher_ && !changeReported_) {
        // Set before the callback, so a watcher that calls TakeChange from inside it is not
        // overruled afterwards.
        changeReported_ = true;
        watcher_->OnTransformChanged(*this);
    }
    rotationDirty_ = true;
    scaleDirty_ = true;
    if (dirty_) {
        // Already dirty: children were marked when this one was; still bump their versions so that
        // systems polling them see the move.
        for (Transform* c : children_) c->MarkDirty();
        return;
    }
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // Scale applies first, then rotation, then translation: with scale 2, no rotation and
        // position (5,0,0), local point (1,0,0) lands at (7,0,0).
        Matrix4x4 local = glm::translate(Matrix4x4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(Matrix4x4(1), localScale_);
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

// Inverted anew on each call; keep the result when converting many points.
Matrix4x4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::position() const {
    return Vector3(localToWorldMatrix()[3]);
}

Quaternion Transform::rotation() const {
    // Cached like the matrix: characters' bones ask for it many times a frame down deep chains.
    if (rotationDirty_) {
        worldRotation_ = parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
        rotationDirty_ = false;
    }
    return worldRotation_;
}

Vector3 Transform::lossyScale() const {
    // Cached like the rotation: every collider's bounds and sync asks for it up its whole chain.
    if (scaleDirty_) {
        // Multiplied per component with rotation left out: parent (2,1,1) and local (3,1,1) give
        // (6,1,1).
        worldScale_ = parent_ ? parent_->lossyScale() * localScale_ : localScale_;
        scaleDirty_ = false;
    }
    return worldScale_;
}

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? Vector3(parent_->worldToLocalMatrix() * Vector4(p, 1.0f)) : p;
    MarkDirty();
}

void Transform::SetRotation(const Quaternion& q) {
    // Solves parent * local = q for local, so rotation() gives back q, normalized.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(localToWorldMatrix() * Vector4(p, 1.0f));
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}

// Local deltas are turned by this transform's rotation but not scaled, so a delta of length 1
// moves one world unit.
void Transform::Translate(const Vector3& delta, bool worldSpace) {
    SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

// Multiplying on the left turns about the world axes, on the right about the object's own.
void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
    Quaternion r = Quat::Euler(eulerDegrees);
    if (worldSpace)
        SetRotation(r * rotation());
    else
        SetLocalRotation(localRotation_ * r);
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 d = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(Quat::LookRotation(d, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    // IsChildOf climbs from the new parent to its root, looking for this transform.
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // World values must be read before parent_ changes, because the getters go through it.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    Engine::HierarchyChanged();
    if (parent_) {
        auto& kids = parent_->children_;
        kids.erase(std::remove(kids.begin(), kids.end(), this), kids.end());
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    GameObject* go = gameObject();
    if (parent_ && parent_->gameObject()->scene() != go->scene())
        Engine::Current().MoveTree(go, parent_->gameObject()->scene());
    dirty_ = false;
    if (worldPositionStays) {
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1);
        // Undoes the new parent's scale: world 6 under parent 2 gives local 3. A zero parent axis
        // gives 0 instead of a division by zero.
        localScale_ = Vector3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                              ps.z != 0 ? worldScale.z / ps.z : 0);
        MarkDirty();
        // Both setters convert through the new parent, so they have to run after the relinking.
        SetRotation(worldRot);
        SetPosition(worldPos);
    } else {
        MarkDirty();
    }
    go->RefreshActiveInHierarchy();
}

// For "a/b" the head is "a" and the rest "b". If several children are named "a", each is searched
// in turn until one contains "b". Without a slash only direct children match.
Transform* Transform::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject()->name != head) continue;
        if (slash == std::string::npos) return c;
        if (Transform* t = c->Find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& k = parent_->children_;
    return static_cast<int>(std::find(k.begin(), k.end(), this) - k.begin());
}

// The other siblings keep their order. No world value changes, so nothing is marked dirty.
void Transform::SetAsLastSibling() {
    if (!parent_) return;
    Engine::HierarchyChanged();
    auto& k = parent_->children_;
    k.erase(std::remove(k.begin(), k.end(), this), k.end());
    k.push_back(this);
}

}  // namespace engine
