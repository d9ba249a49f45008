#pragma once
// The frames on which background work landed in a real-time run: each web transfer and each video
// preparation, numbered in the order they were started. A window run that is recorded notes them; its replay
// lands every piece on the very frame it landed on then, waiting for it if it is late and holding it back if
// it is early, so the replayed game sees the network and the disk as the player's game did. Work the
// recording never saw land stays in flight for good.
//
// An engine service: the app adds one, recording or replaying, to the engine of such a run; without it the
// web client and the video players go by the engine's lockstep rule or by real time.
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class LandingLog {
public:
    enum class Kind { Web, Video };
    enum class Mode { Record, Replay };

    // The service of the running engine, or null.
    static LandingLog* Current();

    explicit LandingLog(Mode mode = Mode::Record) : mode_(mode) {}
    // For a replay: the frames of a recorded run, per kind, by number (-1: never landed).
    LandingLog(std::vector<int64_t> web, std::vector<int64_t> video);

    bool recording() const { return mode_ == Mode::Record; }
    bool replaying() const { return mode_ == Mode::Replay; }

    // The next number of that kind (from 1), for work that is starting.
    uint64_t Begin(Kind kind);
    // Recording: work `id` landed on `frame`.
    void Landed(Kind kind, uint64_t id, int64_t frame);
    // Replaying: the frame work `id` lands on; nothing when it never landed.
    std::optional<int64_t> Due(Kind kind, uint64_t id) const;

    const std::vector<int64_t>& frames(Kind kind) const { return frames_[Index(kind)]; }

private:
    static int Index(Kind kind) { return kind == Kind::Web ? 0 : 1; }

    Mode mode_;
    std::vector<int64_t> frames_[2];
    uint64_t started_[2] = {0, 0};
};

}  // namespace engine
