#pragma once
// What every fuzz target shares: the shipped resources as the only resource root, kit logging switched on
// so that the log lines of each refusal are built as in the game, and a sink that drops them (libFuzzer's
// own output is the one worth reading). Invariant breaches abort with a message, which libFuzzer reports
// as a crash and saves as an artifact.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace fuzzsupport {

// Counts lines and forgets them.
class DropSink : public engine::ILogSink {
public:
    void Write(engine::LogLevel, std::string_view message) override { bytes += message.size(); }
    size_t bytes = 0;
};

// Returns the engine every input runs in, on a virtual clock: the kit keeps its run state (settings records,
// identity, logging switch) in the running engine. Made once and kept for the process.
inline engine::Engine& Setup() {
    engine::Log::ClearSinks();
    engine::Log::AddSink(std::make_shared<DropSink>());
    engine::Resources::ClearRoots();
    engine::Resources::AddRoot(CLASSDAY_RESOURCE_DIR);
    engine::Resources::AddRoot(CLASSDAY_GENERATED_RESOURCE_DIR);
    static engine::Engine* host = [] {
        engine::EngineConfig config;
        config.clock = std::make_unique<engine::VirtualClock>();
        return new engine::Engine(std::move(config));
    }();
    return *host;
}

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

[[noreturn]] inline void Broken(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "fuzz invariant broken: %s\n%.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

inline void Require(bool holds, const char* what, std::string_view detail = {}) {
    if (!holds) Broken(what, detail);
}

}  // namespace fuzzsupport
