#pragma once
// The scene's navigation mesh, built with Recast from static geometry and queried with Detour. One mesh per
// engine run (a scene builder builds it; a new build replaces the old one). Building the school takes a few
// milliseconds; a cache file keyed by the geometry's fingerprint and the settings skips even that, and a run that
// builds from the same geometry and settings again (a scene loaded again) reuses the tile it already has.
#include <optional>
#include <string>
#include <vector>

#include "platform/navigation/NavMeshGeometry.h"

namespace engine {

struct NavMeshBuildSettings {
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    float agentHeight = 1.8f;
    float agentRadius = 0.3f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float minRegionSize = 2.0f;  // metres of the side of the smallest region kept
    float mergeRegionSize = 8.0f;
    std::string Key() const;
};

struct NavMeshHit {
    Vector3 position{0};
    float distance = 0;
    bool hit = false;
};

struct NavMeshPath {
    std::vector<Vector3> corners;
    bool complete = false;  // false when the goal was unreachable and the path ends at the nearest point
};

class NavMesh {
public:
    // Builds (or reuses this run's tile of the same geometry and settings, or loads from `cacheDirectory` when
    // given and a matching file exists) and makes it current.
    static bool Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings = {},
                      const std::string& cacheDirectory = {});
    static bool HasMesh();
    static void Clear();
    static bool lastBuildFromCache();
    static int polygonCount();

    // Nearest point on the mesh within maxDistance (horizontal and vertical search extents).
    static bool SamplePosition(const Vector3& position, NavMeshHit& hit, float maxDistance);
    static bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path);
    // Moves from `from` towards `to` along the mesh surface, stopping at walls; returns where it ended.
    static Vector3 MoveAlongSurface(const Vector3& from, const Vector3& to);
};

}  // namespace engine
