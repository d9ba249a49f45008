/*
 * Reads the monotonic clock and picks single memory figures out of the process's status text,
 * opening the file anew for each figure.
 */
#include "app/autoplay/ProcessUsage.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// A "Name:   123 kB" line of /proc/self/status, in kB.
int64_t StatusKB(const char* name) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    int64_t kb = 0;
    const size_t n = std::strlen(name);
    while (std::fgets(line, sizeof line, f)) {
        // The colon check keeps a longer field name with the same beginning from matching.
        if (std::strncmp(line, name, n) != 0 || line[n] != ':') continue;
        long long v = 0;
        // A value that does not parse leaves the result at 0, like a missing line.
        if (std::sscanf(line + n + 1, "%lld", &v) == 1) kb = v;
        break;
    }
    std::fclose(f);
    return kb;
}

}  // namespace

double ProcessUsage::MonotonicSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

int64_t ProcessUsage::ResidentKB() {
    return StatusKB("VmRSS");
}

int64_t ProcessUsage::PeakResidentKB() {
    return StatusKB("VmHWM");
}
