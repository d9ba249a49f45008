#pragma once
// AnalyticsLog is where the local analytics and attribution SDKs send their events: "analytics.jsonl" in the
// data folder, one JSON object per line, appended. Each line begins with the sequence number of the event in
// this session (1, 2, ...), its UTC time (ISO 8601 with milliseconds) and the session id, followed by the
// event's own fields:
//     {"seq":3,"time":"2026-12-23T19:40:00.125Z","session":"5c1e...","category":"progression",...}
// Lines are written with one append each, so lines of earlier sessions stay whole, and a crash costs at most
// the line being written. Keys of any kind never belong in an event.
#include <cstdint>
#include <string>

#include "platform/storage/JsonFwd.h"

namespace engine {

class AnalyticsLog {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    AnalyticsLog();  // starts a session with a fresh random id

    const std::string& sessionId() const { return sessionId_; }

    // Appends `fields` (an object) under the next sequence number; false, logged, when the line could not be
    // written, and the number is then not used up.
    bool Append(const ordered_json& fields);

private:
    std::string sessionId_;
    int64_t sequence_ = 0;
};

}  // namespace engine
