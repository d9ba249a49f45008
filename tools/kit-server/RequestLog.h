#pragma once
// The record of every request the stand-in server answered (control requests excepted), written as one
// JSON line per request to the log stream and kept in memory for GET /__control/requests.
//
// Line format: {"seq":1,"time":"2027-01-03T05:30:01.123Z","method":"POST","path":"/gdk/fetchproject.php","query":[],
//               "fields":[{"name":"ProjectId","value":"7"},{"name":"Signature","value":"***"}],
//               "status":200,"fault":""}
// Fields appear in the order they were received. The value of any field whose name contains "key",
// "secret", "signature", "token", "password" or "auth" (any letter case) is replaced by "***" before the
// entry is stored, so neither the log file nor the control endpoint ever holds it.
//
// The log is bounded: it keeps the latest `logEntries` entries, at most `logFields` fields (and as many
// query fields) per entry, each name and value cut to `logValueBytes` with a marker saying how much was
// cut ("...[+N bytes]"), and a last field named "..." counting the fields left out. The same cut entry is
// written to the stream.
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "tools/kit-server/ServerLimits.h"
#include "tools/kit-server/UrlForm.h"

namespace kitserver {

struct LoggedRequest {
    long seq = 0;
    std::string time;  // UTC, to the millisecond, set when the entry is added
    std::string method;
    std::string path;
    FormFields query;
    FormFields fields;
    int status = 0;
    std::string fault;
};

class RequestLog {
public:
    static constexpr std::string_view kMasked = "***";

    // `stream` receives each line as it is added (flushed); null keeps the log in memory only.
    explicit RequestLog(std::FILE* stream = nullptr, const ServerLimits& limits = {});

    // Masks secrets, cuts the entry to the limits, numbers it and writes it out.
    void Add(LoggedRequest entry);
    std::vector<LoggedRequest> entries() const;
    std::string JsonLines() const;
    void Clear();

    static bool IsSecretName(std::string_view name);
    static std::string ToJsonLine(const LoggedRequest& entry);

private:
    void Bound(FormFields& fields) const;
    std::string Cut(std::string text) const;

    std::size_t maxEntries_;
    std::size_t maxValueBytes_;
    std::size_t maxFields_;
    mutable std::mutex mutex_;
    std::FILE* stream_;
    long nextSeq_ = 1;
    std::deque<LoggedRequest> entries_;
};

}  // namespace kitserver
