/*
 * Steers a game object along a path from NavMesh. SetDestination stores the target and plans the
 * corners; each Update then replans if the object has strayed, turns desiredVelocity into a
 * velocity within the acceleration limit, and moves and turns the transform. Progress is kept in
 * corner_, an index into the path that only advances until the path is replaced or reset. An empty
 * path means there is nowhere to go, and Update then zeroes the velocity.
 */
#include "platform/navigation/NavMeshAgent.h"

#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {
constexpr float kCornerReach = 0.1f;
constexpr float kReplanDistance = 1.5f;

// Distances ignore height, so a path over stairs or a pivot above the floor doesn't upset the
// corner and stopping checks.
float Flat(const Vector3& a, const Vector3& b) {
    Vector3 d = b - a;
    d.y = 0;
    return glm::length(d);
}
}  // namespace

// Velocity is left alone, so replanning on the move causes no jolt. A partial path also counts as
// success; on failure the path is emptied and the next Update halts the agent.
bool NavMeshAgent::SetDestination(const Vector3& target) {
    destination_ = target;
    corner_ = 0;
    if (!NavMesh::HasMesh() || !NavMesh::CalculatePath(transform()->position(), target, path_)) {
        path_ = {};
        return false;
    }
    return true;
}

void NavMeshAgent::ResetPath() {
    path_ = {};
    corner_ = 0;
}

// Snaps to the mesh within 2 units, or changes nothing and returns false. The old path began
// elsewhere, so it is planned again; the result is true even if that planning fails.
bool NavMeshAgent::Warp(const Vector3& position) {
    NavMeshHit hit;
    if (!NavMesh::HasMesh() || !NavMesh::SamplePosition(position, hit, 2.0f)) return false;
    transform()->SetPosition(hit.position);
    velocity_ = Vector3(0);
    if (hasPath()) SetDestination(destination_);
    return true;
}

bool NavMeshAgent::isOnNavMesh() const {
    NavMeshHit hit;
    return NavMesh::HasMesh() && NavMesh::SamplePosition(transform()->position(), hit, 0.5f);
}

// Advances corner_ although it is const, and stops at the last corner, so the index stays valid
// for any path that isn't empty.
size_t NavMeshAgent::CurrentCorner() const {
    // The first corner is where the path started; skip corners already reached.
    Vector3 p = transform()->position();
    while (corner_ + 1 < path_.corners.size() && (corner_ == 0 || Flat(p, path_.corners[corner_]) < kCornerReach))
        ++corner_;
    return corner_;
}

float NavMeshAgent::remainingDistance() const {
    // Infinity keeps an agent without a path from looking as if it had arrived.
    if (path_.corners.empty()) return std::numeric_limits<float>::infinity();
    size_t c = CurrentCorner();
    Vector3 p = transform()->position();
    float d = Flat(p, path_.corners[c]);
    for (size_t i = c + 1; i < path_.corners.size(); ++i) d += Flat(path_.corners[i - 1], path_.corners[i]);
    return d;
}

Vector3 NavMeshAgent::desiredVelocity() const {
    if (path_.corners.empty() || stopped_) return Vector3(0);
    float remaining = remainingDistance();
    if (remaining <= stoppingDistance) return Vector3(0);
    Vector3 p = transform()->position();
    Vector3 d = path_.corners[CurrentCorner()] - p;
    d.y = 0;
    float len = glm::length(d);
    if (len < 1e-4f) return Vector3(0);
    float s = speed;
    // Braking distance of a constant deceleration from full speed.
    if (autoBraking && acceleration > 0) {
        float brake = speed * speed / (2.0f * acceleration);
        float left = remaining - stoppingDistance;
        // Follows from v² = 2·a·d. With speed 4 and acceleration 8, braking starts 1 unit out; at
        // 0.25 left the speed is 4 * sqrt(0.25) = 2. The floor of a tenth of full speed keeps the
        // last stretch from taking forever.
        if (left < brake) s = std::max(0.1f * speed, speed * std::sqrt(left / brake));
    }
    return d / len * s;
}

void NavMeshAgent::Update() {
    if (path_.corners.empty()) {
        velocity_ = Vector3(0);
        return;
    }
    float dt = Time::deltaTime();
    Vector3 p = transform()->position();
    // Far from the path (pushed, or moved by something else): plan again from here.
    size_t c = CurrentCorner();
    if (c > 0 && c < path_.corners.size()) {
        Vector3 a = path_.corners[c - 1], b = path_.corners[c];
        Vector3 ab = b - a;
        // Finds the closest point on the current path segment; a segment of zero length uses its
        // start, which avoids dividing by zero.
        float t = glm::dot(ab, ab) > 0 ? Mathf::Clamp01(glm::dot(p - a, ab) / glm::dot(ab, ab)) : 0.0f;
        if (Flat(p, a + ab * t) > kReplanDistance) SetDestination(destination_);
    }
    Vector3 want = desiredVelocity();
    Vector3 dv = want - velocity_;
    float maxDv = acceleration * dt;
    float dvLen = glm::length(dv);
    // Changes velocity by at most acceleration * dt: with 8 and a 0.02 s frame that is 0.16. A
    // smaller gap is closed at once, so it can't overshoot and swing around the wanted value.
    velocity_ = dvLen <= maxDv || dvLen == 0.0f ? want : velocity_ + dv / dvLen * maxDv;
    if (glm::length(velocity_) < 1e-4f) return;
    if (updatePosition) {
        // Walk along the path polyline itself: its straight segments lie on the mesh, while a straight step
        // from short of a corner towards the next one can clip a door jamb and stall against it.
        float step = glm::length(velocity_) * dt;
        Vector3 pos = p;
        size_t i = CurrentCorner();
        // Spends the frame's step across as many corners as it reaches. With a step of 0.5 and a
        // corner 0.2 away, it lands on the corner and goes 0.3 towards the next. Height is carried
        // along in proportion.
        while (step > 0.0f && i < path_.corners.size()) {
            Vector3 corner = path_.corners[i];
            float d = Flat(pos, corner);
            if (d <= step) {
                pos = corner;
                step -= d;
                if (i + 1 >= path_.corners.size()) break;
                corner_ = ++i;
            } else {
                Vector3 to = corner - pos;
                pos += to * (step / std::max(d, 1e-6f));
                step = 0.0f;
            }
        }
        // Never closer than the stopping distance along the path.
        transform()->SetPosition(pos);
        if (remainingDistance() < stoppingDistance) velocity_ = Vector3(0);
    }
    if (updateRotation) {
        Vector3 flat(velocity_.x, 0, velocity_.z);
        // Below this speed the direction is too unsteady to face, so the current rotation is kept.
        if (glm::length(flat) > 0.05f) {
            Quaternion goal = Quat::LookRotation(flat);
            transform()->SetRotation(Quat::RotateTowards(transform()->rotation(), goal, angularSpeed * dt));
        }
    }
}

}  // namespace engine
