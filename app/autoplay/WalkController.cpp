#include "app/autoplay/WalkController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Transform.h"
#include "platform/navigation/NavMesh.h"

namespace {
engine::Vector3 Flat(const engine::Vector3& v) {
    return {v.x, 0.0f, v.z};
}
}  // namespace

float WalkController::FlatDistance(const engine::Vector3& a, const engine::Vector3& b) {
    return engine::Vec::Magnitude(Flat(a - b));
}

engine::Vector2 WalkController::StickFor(const engine::Vector3& direction, const engine::Transform* view) {
    const engine::Vector3 d = engine::Vec::Normalized(Flat(direction));
    if (!view) return {d.x, d.z};
    engine::Vector3 forward = engine::Vec::Normalized(Flat(view->forward()));
    // A view looking straight down or up: the game falls back to the view's up for its planar direction.
    if (forward == engine::Vector3(0.0f)) forward = engine::Vec::Normalized(Flat(view->up()));
    if (forward == engine::Vector3(0.0f)) return {d.x, d.z};
    const engine::Vector3 right{forward.z, 0.0f, -forward.x};
    return {glm::dot(d, right), glm::dot(d, forward)};
}

void WalkController::SetGoal(const engine::Vector3& goal, float arriveRadius, const engine::Vector3* planFrom) {
    arriveRadius_ = arriveRadius;
    if (hasGoal_ && engine::Vec::Distance(goal, goal_) < 0.05f) return;
    goal_ = goal;
    hasGoal_ = true;
    corners_.clear();
    corner_ = 0;
    marked_ = false;
    sidestepUntil_ = -1.0;
    if (planFrom) PlanRoute(*planFrom);
}

bool WalkController::PlanRoute(const engine::Vector3& position) {
    corners_.clear();
    corner_ = 0;
    engine::NavMeshPath path;
    if (!engine::NavMesh::HasMesh() || !engine::NavMesh::CalculatePath(position, goal_, path) ||
        path.corners.size() < 2)
        return false;
    corners_.assign(path.corners.begin() + 1, path.corners.end());
    return true;
}

void WalkController::Replan(const engine::Vector3& position, double now) {
    // Odd detours ask the navigation mesh for a way round; even ones, or when it knows none (something
    // that moves is in the way), step aside for a moment, the other side each time.
    if (++detours_ % 2 == 1 && PlanRoute(position)) return;
    sidestepUntil_ = now + kSidestepSeconds;
    sidestepSign_ = -sidestepSign_;
}

WalkController::Stick WalkController::Update(const engine::Vector3& position, const engine::Transform* view,
                                             double now) {
    Stick out;
    if (!hasGoal_) return out;
    out.distance = FlatDistance(position, goal_);
    if (out.distance <= arriveRadius_) {
        out.arrived = true;
        return out;
    }

    // Stuck: not closer to the goal by kStuckProgress within kStuckSeconds.
    if (!marked_ || out.distance < markDistance_ - kStuckProgress) {
        marked_ = true;
        markDistance_ = out.distance;
        markTime_ = now;
    } else if (now - markTime_ > kStuckSeconds) {
        Replan(position, now);
        markDistance_ = out.distance;
        markTime_ = now;
    }

    engine::Vector3 heading = goal_ - position;
    while (corner_ < corners_.size() && FlatDistance(position, corners_[corner_]) < kCornerReach) ++corner_;
    if (corner_ < corners_.size()) heading = corners_[corner_] - position;
    if (now < sidestepUntil_) {
        const engine::Vector3 d = engine::Vec::Normalized(Flat(heading));
        heading = engine::Vector3(d.z, 0.0f, -d.x) * sidestepSign_ + d * 0.3f;
    }

    engine::Vector2 stick = StickFor(heading, view);
    // Ease in on the goal so the body stops on it instead of running past.
    const float speed = std::clamp(out.distance / 1.5f, 0.35f, 1.0f);
    out.x = stick.x * speed;
    out.y = stick.y * speed;
    return out;
}
