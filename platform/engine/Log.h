#pragma once
// The engine log: every line the game writes goes through here, to any number of sinks.
// Tests attach a MemorySink to read back what was logged; the app attaches console and file sinks.
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

const char* LogLevelName(LogLevel level);

class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

// Warnings and errors go to stderr, the rest to stdout. A console that shows only from `minLevel` up keeps a
// player's terminal to the lines meant for them while a file sink keeps the whole log.
class ConsoleSink : public ILogSink {
public:
    explicit ConsoleSink(LogLevel minLevel = LogLevel::Debug) : minLevel_(minLevel) {}
    void Write(LogLevel level, std::string_view message) override;

private:
    LogLevel minLevel_;
};

class FileSink : public ILogSink {
public:
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    bool ok() const { return file_ != nullptr; }
    void Write(LogLevel level, std::string_view message) override;

private:
    std::FILE* file_ = nullptr;
};

// Keeps every line in memory; tests search it for the game's verbatim messages.
class MemorySink : public ILogSink {
public:
    struct Line {
        LogLevel level;
        std::string message;
    };
    void Write(LogLevel level, std::string_view message) override;
    std::vector<Line> lines() const;
    bool Contains(std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

class Log {
public:
    static void Write(LogLevel level, std::string_view message);
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    static void AddSink(std::shared_ptr<ILogSink> sink);
    static void RemoveSink(const std::shared_ptr<ILogSink>& sink);
    static void ClearSinks();
    static void SetMinLevel(LogLevel level);
};

}  // namespace engine
