/*
 * Samples the closed route into a polyline with cumulative lengths, so a distance becomes a
 * position by binary search. Queries first compare the public fields with the copies kept from the
 * last build, so an edited point takes effect at the next query.
 */
#include "platform/driving/WaypointLoop.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vector3 WaypointLoop::Sample(int segment, float t) const {
    const int n = static_cast<int>(points.size());
    // The second modulo handles negative indices: with 8 points, -1 becomes 7 and 9 becomes 1.
    auto at = [&](int i) { return points[static_cast<size_t>(((i % n) + n) % n)]; };
    const Vector3 p1 = at(segment), p2 = at(segment + 1);
    if (!smooth) return p1 + (p2 - p1) * t;
    const Vector3 p0 = at(segment - 1), p3 = at(segment + 2);
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

void WaypointLoop::Rebuild() {
    builtFrom_ = points;
    builtSmooth_ = smooth;
    path_.clear();
    distances_.clear();
    const int n = static_cast<int>(points.size());
    if (n < 2) return;
    const int samples = smooth ? kSamplesPerSegment : 1;
    for (int s = 0; s < n; ++s)
        for (int k = 0; k < samples; ++k) path_.push_back(Sample(s, static_cast<float>(k) / samples));
    // Repeating the first point makes the last distance include the closing stretch; 8 smooth
    // points give 97 entries.
    path_.push_back(points.front());
    distances_.resize(path_.size());
    distances_[0] = 0.0f;
    for (size_t i = 1; i < path_.size(); ++i) distances_[i] = distances_[i - 1] + Vec::Distance(path_[i - 1], path_[i]);
}

void WaypointLoop::EnsureBuilt() {
    if (builtFrom_ != points || builtSmooth_ != smooth) Rebuild();
}

float WaypointLoop::Length() {
    EnsureBuilt();
    return distances_.empty() ? 0.0f : distances_.back();
}

Vector3 WaypointLoop::GetPoint(float distance) {
    EnsureBuilt();
    if (path_.empty()) return points.empty() ? Vector3(0) : points.front();
    const float length = distances_.back();
    if (!(length > 0.0f) || !std::isfinite(distance)) return path_.front();
    float d = std::fmod(distance, length);
    // fmod keeps the sign of its input: on a 100 m loop, -30 stays -30 and becomes 70 here.
    if (d < 0.0f) d += length;
    const auto it = std::upper_bound(distances_.begin(), distances_.end(), d);
    // Picks the first sample beyond d; the clamp keeps both i - 1 and i valid even if rounding
    // puts d at the full length.
    const size_t i = std::clamp<size_t>(static_cast<size_t>(it - distances_.begin()), 1, path_.size() - 1);
    const float span = distances_[i] - distances_[i - 1];
    // Coinciding waypoints give a zero span, which must not be divided by.
    const float t = span > 0.0f ? (d - distances_[i - 1]) / span : 0.0f;
    return path_[i - 1] + (path_[i] - path_[i - 1]) * t;
}

Vector3 WaypointLoop::GetDirection(float distance) {
    // Sampling half a metre either side works across the seam too, because GetPoint wraps both
    // distances.
    const Vector3 ahead = GetPoint(distance + 0.5f);
    const Vector3 behind = GetPoint(distance - 0.5f);
    return Vec::Normalized(ahead - behind);
}

}  // namespace engine
