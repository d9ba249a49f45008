#pragma once
// Frames per second and CPU time per frame of a windowed run, split into the simulation (the engine frame
// without its drawing, on the main thread) and the drawing (everything else the process spends: the
// renderer's calls, presenting, and the OpenGL driver's own threads — all of Mesa's rasterising in software).
// CPU time rather than wall time, so the split stays meaningful on a busy machine. Logged every few seconds
// with --frame-stats, and once more for the whole run at the end.
#include <cstdint>
#include <string>

class FrameStats {
public:
    static constexpr double kReportSeconds = 5.0;

    // One frame's CPU seconds: simulation and drawing.
    void Add(double simulationSeconds, double drawingSeconds, int drawCalls, int64_t triangles);
    // The line for the frames since the last report (and starts a new period); empty when none.
    std::string TakeReport(double periodSeconds);
    std::string TotalReport(double totalSeconds) const;

private:
    struct Sums {
        int64_t frames = 0;
        double simulation = 0, drawing = 0;
        int64_t drawCalls = 0, triangles = 0;
    };
    static std::string Format(const Sums& s, double seconds);
    Sums period_, total_;
};
