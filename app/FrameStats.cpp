/*
 * Adds each frame's costs to two sums, one cleared by every periodic report and one kept for the
 * whole run, and formats either as averages.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cstdio>

void FrameStats::Add(double simulation, double drawing, int drawCalls, int64_t triangles) {
    for (Sums* s : {&period_, &total_}) {
        ++s->frames;
        // The caller gets these times by subtracting clock readings, so a tiny negative result is
        // possible and counts as 0.
        s->simulation += std::max(0.0, simulation);
        s->drawing += std::max(0.0, drawing);
        s->drawCalls += drawCalls;
        s->triangles += triangles;
    }
}

std::string FrameStats::Format(const Sums& s, double seconds) {
    // Also keeps the divisions below away from zero.
    if (s.frames == 0 || seconds <= 0) return {};
    const double n = static_cast<double>(s.frames);
    char line[256];
    // For example, 300 frames in 5 seconds print as 60.0, and 1.2 seconds of simulation over them
    // as 4.00 ms.
    std::snprintf(line, sizeof line,
                  "%.1f frames per second; CPU time per frame: simulation %.2f ms, drawing %.2f ms; %.0f draw calls, "
                  "%.0f triangles",
                  n / seconds, s.simulation / n * 1000.0, s.drawing / n * 1000.0, static_cast<double>(s.drawCalls) / n,
                  static_cast<double>(s.triangles) / n);
    return line;
}

std::string FrameStats::TakeReport(double periodSeconds) {
    std::string line = Format(period_, periodSeconds);
    period_ = Sums{};
    return line;
}

std::string FrameStats::TotalReport(double totalSeconds) const {
    return Format(total_, totalSeconds);
}
