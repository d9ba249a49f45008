#pragma once
// A navigation-mesh agent: follows a path on the current NavMesh towards its destination and reports the
// remaining distance along the path and the velocity it wants.
//
// With `updatePosition` on (the default) the agent itself moves its transform along the mesh surface each
// frame, accelerating towards `desiredVelocity()`; a character motor on the same object then only animates
// from that velocity and must not move the body a second time. With it off, something else moves the
// transform and the agent follows from wherever the transform is. `updateRotation` turns the transform towards
// the walking direction. Distances and velocities are read fresh from the transform's current position.
#include "platform/engine/Component.h"
#include "platform/navigation/NavMesh.h"

namespace engine {

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;
    float angularSpeed = 120.0f;  // degrees per second
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.3f;
    float height = 1.8f;
    bool autoBraking = true;
    bool updatePosition = true;
    bool updateRotation = true;

    bool SetDestination(const Vector3& target);
    Vector3 destination() const { return destination_; }
    bool hasPath() const { return !path_.corners.empty(); }
    const NavMeshPath& path() const { return path_; }
    // Path length from the current position to the destination; infinity with no path.
    float remainingDistance() const;
    Vector3 desiredVelocity() const;
    Vector3 velocity() const { return velocity_; }
    bool isStopped() const { return stopped_; }
    void Stop() { stopped_ = true; }
    void Resume() { stopped_ = false; }
    void ResetPath();
    bool Warp(const Vector3& position);
    bool isOnNavMesh() const;

    void Update() override;

private:
    size_t CurrentCorner() const;
    NavMeshPath path_;
    Vector3 destination_{0};
    Vector3 velocity_{0};
    mutable size_t corner_ = 0;
    bool stopped_ = false;
};

}  // namespace engine
