/*
 * Keeps a list of picture requests and decides frame by frame which is due. Observe notes since
 * when each open request's stage has held and hands out at most one request, which the caller must
 * later answer with Saved. Until then done stays false, even with every request taken.
 */
#include "app/StageShots.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::optional<StageShots::Request> StageShots::Parse(const std::string& stage, const std::string& file) {
    if (file.empty()) return std::nullopt;
    Request r;
    r.file = file;
    const size_t plus = stage.find('+');
    r.stage = stage.substr(0, plus);
    if (r.stage.empty()) return std::nullopt;
    if (plus != std::string::npos) {
        double seconds = -1.0;
        char extra = 0;
        // The %c catches trailing text: "1.5" converts one item and passes, "1.5s" converts two
        // and is refused.
        if (std::sscanf(stage.c_str() + plus + 1, "%lf%c", &seconds, &extra) != 1) return std::nullopt;
        if (!std::isfinite(seconds) || seconds < 0.0 || seconds > 3600.0) return std::nullopt;
        r.holdSeconds = seconds;
    }
    return r;
}

void StageShots::Add(Request request) {
    requests_.push_back({std::move(request)});
}

std::optional<StageShots::Request> StageShots::Observe(const std::vector<std::string>& current, double now) {
    for (Entry& e : requests_) {
        if (e.taken) continue;
        const bool at = std::find(current.begin(), current.end(), e.request.stage) != current.end();
        if (!at) {
            e.since = -1.0;
            continue;
        }
        if (e.since < 0.0) e.since = now;
    }
    // A second loop, because returning from the first would leave later entries' times stale. Of
    // several due requests the first added wins. The 1e-9 absorbs rounding in the subtraction.
    for (Entry& e : requests_) {
        if (e.taken || e.since < 0.0 || now - e.since + 1e-9 < e.request.holdSeconds) continue;
        e.taken = true;
        ++saving_;
        return e.request;
    }
    return std::nullopt;
}

void StageShots::Saved(bool ok) {
    if (saving_ > 0) --saving_;
    if (!ok) failed_ = true;
}

bool StageShots::done() const {
    return saving_ == 0 && std::all_of(requests_.begin(), requests_.end(), [](const Entry& e) { return e.taken; });
}

std::string StageShots::Pending() const {
    std::string out;
    for (const Entry& e : requests_) {
        if (e.taken) continue;
        if (!out.empty()) out += ", ";
        out += e.request.stage;
        if (e.request.holdSeconds > 0.0) {
            char hold[32];
            std::snprintf(hold, sizeof hold, "+%g", e.request.holdSeconds);
            out += hold;
        }
    }
    return out;
}
