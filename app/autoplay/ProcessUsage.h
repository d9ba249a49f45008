#pragma once
// What the running process costs the machine, for the autoplay report and the macro benchmark: the wall
// clock (the system's monotonic clock, comparable between processes on the machine), the resident memory
// now and its peak so far (from /proc/self/status; 0 where the system does not say).
#include <cstdint>

class ProcessUsage {
public:
    static double MonotonicSeconds();
    static int64_t ResidentKB();
    static int64_t PeakResidentKB();
};
