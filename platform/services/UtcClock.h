#pragma once
// UtcClock is the wall-clock time of the native services: notification fire dates and the time stamps of
// the analytics log are absolute UTC times, while the engine only keeps a monotonic real-time clock.
//
// Inside a running engine the UTC time is anchored once (system time at first use, or a time a test pins
// with Set) and then advances with the engine's real-time clock. On a virtual clock that makes "an hour
// later" a matter of advancing the clock: a notification scheduled for 3600 s ahead comes due after 3600 s
// of virtual time. Without an engine it is the system time.
//
// Times are seconds since the Unix epoch. Text form is ISO 8601 in UTC: "2026-12-23T19:40:00Z", with
// milliseconds ("...:00.125Z") where asked for.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class UtcClock {
public:
    static double Now();
    static int64_t NowSeconds();
    // Pins the current engine's UTC time to `utcSeconds` now; it advances with the engine clock from here.
    static void Set(double utcSeconds);

    static std::string FormatIso8601(double utcSeconds, bool milliseconds = false);
    // Accepts "YYYY-MM-DDTHH:MM:SS" with an optional fraction and a "Z" or "+00:00" suffix; anything else,
    // including out-of-range fields, gives nullopt.
    static std::optional<int64_t> ParseIso8601(std::string_view text);
};

}  // namespace engine
