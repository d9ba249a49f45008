/*
 * Passes each log line to the registered sinks through one process-wide state guarded by a mutex.
 * Log::Write filters by the global minimum level first, then each sink applies its own rules: the
 * console has a second threshold, the file sink needs an open file, and the memory sink stores a
 * copy under its own lock.
 */
#include "platform/engine/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<ILogSink>> sinks;
    LogLevel minLevel = LogLevel::Debug;
};
LogState& State() {
    // Built on first use, so code that logs during static initialization finds the state ready.
    static LogState state;
    return state;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void ConsoleSink::Write(LogLevel level, std::string_view message) {
    if (level < minLevel_) return;
    std::FILE* out = level >= LogLevel::Warning ? stderr : stdout;
    // The explicit length is needed because a string_view need not end in a null character.
    std::fprintf(out, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
    std::fflush(out);
}

// Append mode keeps what the file already holds. A failed open leaves a null handle, which Write
// and the destructor check.
FileSink::FileSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}
FileSink::~FileSink() {
    if (file_) std::fclose(file_);
}
void FileSink::Write(LogLevel level, std::string_view message) {
    if (!file_) return;
    std::fprintf(file_, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
    std::fflush(file_);
}

void MemorySink::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(message)});
}
std::vector<MemorySink::Line> MemorySink::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}
bool MemorySink::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}
int MemorySink::Count(std::string_view fragment) const {
    // Counts matching lines, not occurrences: a line containing the fragment twice adds one.
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(
        lines_.begin(), lines_.end(), [&](const Line& l) { return l.message.find(fragment) != std::string::npos; }));
}
void MemorySink::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    // The list is copied under the lock and the sinks run after its release, so a sink can log or
    // change the list without deadlocking. The shared pointers keep a sink alive if it is removed
    // meanwhile, though it may still receive this line.
    std::vector<std::shared_ptr<ILogSink>> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (level < s.minLevel) return;
        sinks = s.sinks;
    }
    for (auto& sink : sinks) sink->Write(level, message);
}
void Log::AddSink(std::shared_ptr<ILogSink> sink) {
    std::lock_guard lock(State().mutex);
    State().sinks.push_back(std::move(sink));
}
void Log::RemoveSink(const std::shared_ptr<ILogSink>& sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(std::remove(s.sinks.begin(), s.sinks.end(), sink), s.sinks.end());
}
void Log::ClearSinks() {
    std::lock_guard lock(State().mutex);
    State().sinks.clear();
}
void Log::SetMinLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().minLevel = level;
}

}  // namespace engine
