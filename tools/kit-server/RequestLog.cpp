/*
 * Keeps a log of requests in memory and, when a stream is given, echoes it there as one JSON
 * object per line. Add masks its own copy of the entry, then numbers, prints and stores it under
 * the mutex that also guards reading and clearing. The stream and JsonLines both format through
 * ToJsonLine, so their lines agree.
 */
#include "tools/kit-server/RequestLog.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

namespace kitserver {

namespace {
nlohmann::ordered_json FieldsJson(const FormFields& fields) {
    // Starting from an explicit array makes an empty field list print as [] instead of null.
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const auto& field : fields) array.push_back({{"name", field.name}, {"value", field.value}});
    return array;
}

void Mask(FormFields& fields) {
    for (auto& field : fields) {
        if (RequestLog::IsSecretName(field.name)) field.value = RequestLog::kMasked;
    }
}
}  // namespace

bool RequestLog::IsSecretName(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Matching is by substring: "Signature" is a hit, and so is "monkey", which contains "key".
    // These words must stay in lower case because they are compared with the lowered name.
    for (const char* word : {"key", "secret", "signature", "token", "password", "auth"}) {
        if (lower.find(word) != std::string::npos) return true;
    }
    return false;
}

std::string RequestLog::ToJsonLine(const LoggedRequest& entry) {
    const nlohmann::ordered_json line = {{"seq", entry.seq},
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
    Mask(entry.query);
    Mask(entry.fields);
    std::lock_guard lock(mutex_);
    // Numbering, writing and storing share one lock, so lines reach the stream in seq order.
    entry.seq = nextSeq_++;
    if (stream_) {
        const std::string line = ToJsonLine(entry) + "\n";
        std::fputs(line.c_str(), stream_);
        std::fflush(stream_);
    }
    entries_.push_back(std::move(entry));
}

std::vector<LoggedRequest> RequestLog::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::string RequestLog::JsonLines() const {
    std::lock_guard lock(mutex_);
    std::string text;
    for (const auto& entry : entries_) text += ToJsonLine(entry) + "\n";
    return text;
}

void RequestLog::Clear() {
    std::lock_guard lock(mutex_);
    // nextSeq_ is left alone: after entries 1 to 3 are cleared, the next one is numbered 4.
    entries_.clear();
}

}  // namespace kitserver
