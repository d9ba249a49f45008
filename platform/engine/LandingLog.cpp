/*
 * Per kind, slot id - 1 of a frame list holds where work `id` landed: Begin numbers the work and,
 * when recording, opens its slot for Landed to fill, while Due reads the lists that a replay was
 * built with.
 */
#include "platform/engine/LandingLog.h"

#include "platform/engine/Engine.h"

namespace engine {

LandingLog* LandingLog::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetService<LandingLog>() : nullptr;
}

LandingLog::LandingLog(std::vector<int64_t> web, std::vector<int64_t> video) : mode_(Mode::Replay) {
    frames_[0] = std::move(web);
    frames_[1] = std::move(video);
}

uint64_t LandingLog::Begin(Kind kind) {
    const uint64_t id = ++started_[Index(kind)];
    // The placeholder keeps list length equal to the last number given, so work 3 owns index 2
    // even if it lands before work 1.
    if (recording()) frames_[Index(kind)].push_back(-1);
    return id;
}

void LandingLog::Landed(Kind kind, uint64_t id, int64_t frame) {
    std::vector<int64_t>& frames = frames_[Index(kind)];
    if (recording() && id >= 1 && id <= frames.size()) frames[id - 1] = frame;
}

std::optional<int64_t> LandingLog::Due(Kind kind, uint64_t id) const {
    const std::vector<int64_t>& frames = frames_[Index(kind)];
    if (id < 1 || id > frames.size() || frames[id - 1] < 0) return std::nullopt;
    return frames[id - 1];
}

}  // namespace engine
