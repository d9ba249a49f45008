/*
 * Writes analytics events as numbered JSON lines under a session id drawn once at construction.
 * Each append builds the whole line in memory, then opens, writes and closes the file, so no
 * descriptor is held between events. The sequence number moves on only after the write and close
 * have succeeded.
 */
#include "platform/sdk/AnalyticsLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "platform/engine/Log.h"
#include "platform/services/UtcClock.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/JsonHelpers.h"

namespace engine {

namespace {

// A version-4 UUID. The engine's shared generator is left alone: a seeded run must draw the same numbers
// whether or not analytics started.
std::string NewSessionId() {
    std::random_device device;
    std::mt19937_64 generator((static_cast<uint64_t>(device()) << 32) ^ device());
    uint64_t high = generator(), low = generator();
    // These masks set the version and variant bits, so the third group begins with 4 and the
    // fourth with 8, 9, a or b.
    high = (high & 0xffffffffffff0fffULL) | 0x0000000000004000ULL;
    low = (low & 0x3fffffffffffffffULL) | 0x8000000000000000ULL;
    char text[40];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                  static_cast<unsigned>((high >> 16) & 0xffff), static_cast<unsigned>(high & 0xffff),
                  static_cast<unsigned>(low >> 48), static_cast<unsigned long long>(low & 0xffffffffffffULL));
    return text;
}

bool AppendLine(const std::string& path, const std::string& line) {
    if (path.empty()) return false;
    // O_APPEND places each write at the current end of the file, and O_CLOEXEC keeps the
    // descriptor from leaking into a program started by exec.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Analytics: cannot open " + path + ": " + std::strerror(errno));
        return false;
    }
    const char* data = line.data();
    size_t left = line.size();
    bool ok = true;
    while (left > 0) {
        // A write may take only part of the data, so the loop continues from where it stopped; an
        // interrupted call is simply repeated.
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            Log::Error("Analytics: cannot write " + path + ": " + std::strerror(errno));
            ok = false;
            break;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    // A close can report a late write error. It is logged only if no write error came first.
    if (::close(fd) != 0 && ok) {
        Log::Error("Analytics: cannot close " + path + ": " + std::strerror(errno));
        ok = false;
    }
    return ok;
}

}  // namespace

AnalyticsLog::AnalyticsLog() : sessionId_(NewSessionId()) {}

bool AnalyticsLog::Append(const ordered_json& fields) {
    ordered_json line{
        {"seq", sequence_ + 1}, {"time", UtcClock::FormatIso8601(UtcClock::Now(), true)}, {"session", sessionId_}};
    // The event cannot replace the sequence number, time or session: its fields with those keys
    // are skipped. A value that is not an object adds nothing, and the line is still written.
    if (fields.is_object()) {
        for (auto it = fields.begin(); it != fields.end(); ++it)
            if (!line.contains(it.key())) line[it.key()] = it.value();
    }
    if (!AppendLine(DataFolder::PathFor(kFileName), JsonHelpers::Compact(line) + "\n")) return false;
    ++sequence_;
    return true;
}

}  // namespace engine
