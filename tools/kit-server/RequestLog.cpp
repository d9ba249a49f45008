/*
 * Reduces each request to a masked, size-limited entry, keeps the latest ones in memory and, when
 * given a stream, writes each there as a JSON line. Add does the reducing before it stores or
 * prints, so the readers and the stream show the same text. One mutex covers entries, numbering
 * and stream, so lines are written in the order of their numbers.
 */
#include "tools/kit-server/RequestLog.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

namespace kitserver {

namespace {
nlohmann::ordered_json FieldsJson(const FormFields& fields) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const auto& field : fields) array.push_back({{"name", field.name}, {"value", field.value}});
    return array;
}

std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder is the part below one second, padded to three digits when printed: 7 ms gives
    // ".007Z".
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &utc);
    char text[48];
    std::snprintf(text, sizeof text, "%s.%03dZ", date, static_cast<int>(millis));
    return text;
}

void Mask(FormFields& fields) {
    for (auto& field : fields) {
        if (RequestLog::IsSecretName(field.name)) field.value = RequestLog::kMasked;
    }
}
}  // namespace

// At least one entry is kept, even with a limit of 0.
RequestLog::RequestLog(std::FILE* stream, const ServerLimits& limits)
    : maxEntries_(std::max<std::size_t>(1, limits.logEntries)),
      maxValueBytes_(limits.logValueBytes),
      maxFields_(limits.logFields),
      stream_(stream) {}

// The note comes on top of the limit: with a limit of 4, "abcdefg" becomes "abcd...[+3 bytes]".
std::string RequestLog::Cut(std::string text) const {
    if (text.size() <= maxValueBytes_) return text;
    const std::size_t cut = text.size() - maxValueBytes_;
    text.resize(maxValueBytes_);
    return text + "...[+" + std::to_string(cut) + " bytes]";
}

void RequestLog::Bound(FormFields& fields) const {
    const std::size_t leftOut = fields.size() > maxFields_ ? fields.size() - maxFields_ : 0;
    if (leftOut > 0) fields.resize(maxFields_);
    for (auto& field : fields) {
        field.name = Cut(std::move(field.name));
        field.value = Cut(std::move(field.value));
    }
    // Added after the cutting, so the note itself stays whole: 12 fields under a limit of 10 give
    // 10 and "2 more fields".
    if (leftOut > 0) fields.push_back({"...", std::to_string(leftOut) + " more fields"});
}

// Matches any part of the name in any case, so "AuthToken" is masked and so is "keyboard".
bool RequestLog::IsSecretName(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* word : {"key", "secret", "signature", "token", "password", "auth"}) {
        if (lower.find(word) != std::string::npos) return true;
    }
    return false;
}

std::string RequestLog::ToJsonLine(const LoggedRequest& entry) {
    const nlohmann::ordered_json line = {{"seq", entry.seq},
                                         {"time", entry.time},
                                         {"method", entry.method},
                                         {"path", entry.path},
                                         {"query", FieldsJson(entry.query)},
                                         {"fields", FieldsJson(entry.fields)},
                                         {"status", entry.status},
                                         {"fault", entry.fault}};
    // Form values are arbitrary bytes; invalid UTF-8 must not take the server down.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void RequestLog::Add(LoggedRequest entry) {
    // Masking must precede Bound: cutting a long name could remove the word that marks it as
    // secret.
    Mask(entry.query);
    Mask(entry.fields);
    Bound(entry.query);
    Bound(entry.fields);
    entry.path = Cut(std::move(entry.path));
    entry.time = UtcNow();
    std::lock_guard lock(mutex_);
    // Numbered under the lock, so queue order and number order agree.
    entry.seq = nextSeq_++;
    if (stream_) {
        const std::string line = ToJsonLine(entry) + "\n";
        std::fputs(line.c_str(), stream_);
        std::fflush(stream_);
    }
    entries_.push_back(std::move(entry));
    if (entries_.size() > maxEntries_) entries_.pop_front();
}

std::vector<LoggedRequest> RequestLog::entries() const {
    std::lock_guard lock(mutex_);
    return {entries_.begin(), entries_.end()};
}

std::string RequestLog::JsonLines() const {
    std::lock_guard lock(mutex_);
    std::string text;
    for (const auto& entry : entries_) text += ToJsonLine(entry) + "\n";
    return text;
}

void RequestLog::Clear() {
    std::lock_guard lock(mutex_);
    // The counter is kept, so numbers go on rising after a clear.
    entries_.clear();
}

}  // namespace kitserver
