#pragma once
// A closed route through waypoints, for traffic to drive round and round. The route runs through every
// point (Catmull-Rom through the corners when `smooth`, straight segments otherwise) and back to the first;
// positions along it are asked for by distance travelled, which wraps at the route's length.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class WaypointLoop final : public Component {
public:
    static constexpr int kSamplesPerSegment = 12;

    // World positions, in driving order. Set them, then call Rebuild (or let the first query do it).
    std::vector<Vector3> points;
    bool smooth = true;

    void Rebuild();
    // Total length; 0 for fewer than two points.
    float Length();
    // The point `distance` along the route (any distance: it wraps, negative included).
    Vector3 GetPoint(float distance);
    // The unit direction of travel there.
    Vector3 GetDirection(float distance);

private:
    void EnsureBuilt();
    Vector3 Sample(int segment, float t) const;

    std::vector<Vector3> builtFrom_;
    bool builtSmooth_ = true;
    std::vector<Vector3> path_;     // sampled positions, closed (last == first)
    std::vector<float> distances_;  // cumulative, same size as path_
};

}  // namespace engine
