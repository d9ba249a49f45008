/*
 * Surrounds each test with a private folder, an in-memory log and an engine whose time moves as
 * the test steps it. SetUp prepares folder, settings and log before it starts the engine, and
 * TearDown takes them away after the engine has gone. Step moves the clock and runs frames, and
 * StepSeconds turns a duration into such steps.
 */
#pragma once
// A fixture for the services and SDK tests: a fresh data folder, no leftover settings, the log captured, and
// an engine on a virtual clock that can be ended and started again over the same folder (a second launch).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "platform/storage/DataFolder.h"

namespace servicestest {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "classday-services-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so pattern has to be writable and holds the
        // real folder name afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        engine::DataFolder::SetOverride(folder_);
        engine::Settings::Clear();
        log_ = std::make_shared<engine::MemorySink>();
        engine::Log::AddSink(log_);
        StartEngine();
    }

    void TearDown() override {
        // The engine goes first, while log and folder are still in place for whatever it does on
        // shutdown.
        engine_.reset();
        engine::Log::RemoveSink(log_);
        engine::Settings::Clear();
        engine::DataFolder::ClearOverride();
        std::error_code ignored;
        // The error_code overload does not throw on a file system error, so a failed clean-up
        // cannot break the test.
        std::filesystem::remove_all(folder_, ignored);
    }

    void StartEngine() {
        engine::EngineConfig config;
        config.clock = std::make_unique<engine::VirtualClock>();
        engine_ = std::make_unique<engine::Engine>(std::move(config));
    }
    void RestartEngine() {
        // Ends the old engine before the new one is built; assigning directly would let both exist
        // for a moment.
        engine_.reset();
        StartEngine();
    }

    engine::VirtualClock& clock() { return *engine_->virtualClock(); }
    engine::MemorySink& log() { return *log_; }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // The clock moves first, so the frame already sees the new time.
            clock().Advance(kFrameSeconds);
            engine_->Frame();
        }
    }
    // Adding 0.5 rounds to the nearest frame, so 1.2 seconds give 12 frames even if the division
    // lands just below 12.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kFrameSeconds + 0.5)); }

    std::string PathFor(const std::string& name) const { return (std::filesystem::path(folder_) / name).string(); }
    // A file that cannot be opened reads as an empty string.
    std::string ReadFile(const std::string& name) const {
        std::ifstream in(PathFor(name), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string AllLogText() const {
        std::string all;
        for (const auto& line : log_->lines()) all += line.message + "\n";
        return all;
    }

    static constexpr double kFrameSeconds = 0.1;

    std::string folder_;
    std::shared_ptr<engine::MemorySink> log_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace servicestest
