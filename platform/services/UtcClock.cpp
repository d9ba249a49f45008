/*
 * Derives UTC from the engine's clock and converts it to and from ISO 8601 text. Now and Set share
 * one UtcAnchor per engine, which pairs a UTC time with an engine-clock reading; Now adds the
 * clock time elapsed since that reading. Without an engine Now falls back to the system clock and
 * Set does nothing. The text functions keep no state and leave the calendar arithmetic to
 * std::chrono.
 */
#include "platform/services/UtcClock.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/engine/Engine.h"

namespace engine {

namespace {

double SystemNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// The per-engine link between the monotonic engine clock and UTC.
struct UtcAnchor {
    // Both initialisers run when the anchor is created, so the two values describe the same
    // moment.
    double utcAtOrigin = SystemNow();
    double clockOrigin = Engine::Current().clock().Now();
};

// Reads exactly `count` digits, so signs and spaces are refused. `out` is written only on success,
// and the length check keeps the loop inside `text`.
bool ParseDigits(std::string_view text, size_t at, size_t count, int& out) {
    if (at + count > text.size()) return false;
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

}  // namespace

double UtcClock::Now() {
    if (!Engine::HasCurrent()) return SystemNow();
    Engine& engine = Engine::Current();
    UtcAnchor* anchor = engine.GetOrAddService<UtcAnchor>();
    // With UTC 1000 anchored at clock reading 5, a reading of 12 gives 1007.
    return anchor->utcAtOrigin + (engine.clock().Now() - anchor->clockOrigin);
}

int64_t UtcClock::NowSeconds() {
    // Rounds down rather than towards zero, so -0.5 becomes -1 and seconds before 1970 are as long
    // as those after.
    return static_cast<int64_t>(std::floor(Now()));
}

void UtcClock::Set(double utcSeconds) {
    if (!Engine::HasCurrent()) return;
    Engine& engine = Engine::Current();
    UtcAnchor* anchor = engine.GetOrAddService<UtcAnchor>();
    // Both halves must change together; with the old clockOrigin kept, the time elapsed since then
    // would be added on top of the new value.
    anchor->utcAtOrigin = utcSeconds;
    anchor->clockOrigin = engine.clock().Now();
}

std::string UtcClock::FormatIso8601(double utcSeconds, bool milliseconds) {
    using namespace std::chrono;
    // NaN and infinity have no integer value to convert to, so they are printed as the epoch
    // itself.
    if (!std::isfinite(utcSeconds)) utcSeconds = 0;
    auto totalMs = static_cast<int64_t>(std::floor(utcSeconds * 1000.0));
    // Integer division truncates towards zero, so negative times are rounded down by hand to keep
    // ms within 0 to 999. For totalMs = -1 this gives wholeSeconds = -1 and ms = 999, which prints
    // as 23:59:59.999 on 1969-12-31.
    int64_t wholeSeconds = totalMs >= 0 ? totalMs / 1000 : -((-totalMs + 999) / 1000);
    int ms = static_cast<int>(totalMs - wholeSeconds * 1000);
    sys_seconds stamp{seconds{wholeSeconds}};
    sys_days day = floor<days>(stamp);
    year_month_day ymd{day};
    hh_mm_ss hms{stamp - day};
    char text[40];
    if (milliseconds)
        std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(ymd.year()),
                      static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                      static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                      static_cast<int>(hms.seconds().count()), ms);
    else
        std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                      static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                      static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                      static_cast<int>(hms.seconds().count()));
    return text;
}

std::optional<int64_t> UtcClock::ParseIso8601(std::string_view text) {
    using namespace std::chrono;
    int y, mo, d, h, mi, s;
    // The length test must come before the separator checks, which index `text` directly up to
    // position 16.
    if (!ParseDigits(text, 0, 4, y) || text.size() < 19 || text[4] != '-' || !ParseDigits(text, 5, 2, mo) ||
        text[7] != '-' || !ParseDigits(text, 8, 2, d) || text[10] != 'T' || !ParseDigits(text, 11, 2, h) ||
        text[13] != ':' || !ParseDigits(text, 14, 2, mi) || text[16] != ':' || !ParseDigits(text, 17, 2, s))
        return std::nullopt;
    size_t at = 19;
    // A fraction must have at least one digit, and its value is dropped: "...:05.900Z" parses as
    // second 5.
    if (at < text.size() && text[at] == '.') {
        ++at;
        size_t digits = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at, ++digits;
        if (digits == 0) return std::nullopt;
    }
    std::string_view zone = text.substr(at);
    if (zone != "Z" && zone != "+00:00") return std::nullopt;
    // Second 60, as in a leap second, is refused too.
    if (h > 23 || mi > 59 || s > 59) return std::nullopt;
    year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // Catches what the digit checks let through, such as month 13 or 29 February outside a leap
    // year.
    if (!ymd.ok()) return std::nullopt;
    auto stamp = sys_days{ymd} + hours{h} + minutes{mi} + seconds{s};
    // The sum has the resolution of its finest part, seconds, so the count is in seconds since the
    // epoch.
    return stamp.time_since_epoch().count();
}

}  // namespace engine
