#pragma once
// WalkController moves a body towards a goal the way a player does with the movement stick ("Joystick Move
// X" right, "Joystick Move Y" forward), which the game reads relative to a view: the first-person camera,
// the third-person camera, or the world's axes when the control has no camera. It heads straight for the
// goal; when the body stops closing in (a wall, a desk, another character), it asks the navigation mesh for
// a way round, and without one it sidesteps, alternating sides, before trying straight again.
//
// Progress is measured on scaled game time, the time the body moves in.
#include <vector>

#include "platform/engine/Math.h"

namespace engine {
class Transform;
}

class WalkController {
public:
    static constexpr float kStuckSeconds = 1.5f;  // this long without closing in by kStuckProgress is stuck
    static constexpr float kStuckProgress = 0.25f;
    static constexpr float kSidestepSeconds = 0.8f;
    static constexpr float kCornerReach = 0.6f;

    struct Stick {
        float x = 0.0f, y = 0.0f;
        bool arrived = false;
        float distance = 0.0f;  // to the goal, on the ground plane
    };

    // A goal within 5 cm of the current one keeps the route found so far. `planFrom`, when given, asks the
    // navigation mesh for the route at once (long ways outdoors) instead of heading straight first.
    void SetGoal(const engine::Vector3& goal, float arriveRadius, const engine::Vector3* planFrom = nullptr);
    // The stick for a body at `position`; `view` is the transform the control reads the stick against (null:
    // world axes). `now` is scaled game time.
    Stick Update(const engine::Vector3& position, const engine::Transform* view, double now);
    void Stop() { hasGoal_ = false; }
    bool hasGoal() const { return hasGoal_; }
    const engine::Vector3& goal() const { return goal_; }
    int detours() const { return detours_; }

    // The stick that moves along world direction `direction` (on the ground plane) for a control that reads
    // the stick against `view`.
    static engine::Vector2 StickFor(const engine::Vector3& direction, const engine::Transform* view);
    static float FlatDistance(const engine::Vector3& a, const engine::Vector3& b);

private:
    void Replan(const engine::Vector3& position, double now);
    bool PlanRoute(const engine::Vector3& position);

    bool hasGoal_ = false;
    engine::Vector3 goal_{0.0f};
    float arriveRadius_ = 0.5f;
    std::vector<engine::Vector3> corners_;  // a detour round an obstacle, when one was found
    size_t corner_ = 0;
    double markTime_ = 0.0;
    float markDistance_ = 0.0f;
    bool marked_ = false;
    double sidestepUntil_ = -1.0;
    float sidestepSign_ = 1.0f;
    int detours_ = 0;
};
