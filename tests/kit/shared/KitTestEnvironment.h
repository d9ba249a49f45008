#pragma once
// What every kit test starts from: an engine on a virtual clock with a captured log (SceneHarness), a fresh
// temporary persistent data folder, and no settings, key-value store, URL
// opener history or screen state left over from another test. Everything is put back afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "kit/shared/SharedUtils.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/engine/Settings.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/SceneHarness.h"
#include "tests/support/ScratchDataFolder.h"

namespace kittest {

class KitTest : public ::testing::Test {
    // First, so that it outlives the harness: what the engine's teardown saves lands in it too.
    testsupport::ScratchDataFolder dataFolder_{"classday-kit"};

protected:
    KitTest() { Reset(); }
    ~KitTest() override { Reset(); }

    const std::string& dataFolder() const { return dataFolder_.path(); }
    std::string DataFile(const std::string& name) const {
        return (std::filesystem::path(dataFolder_.path()) / name).string();
    }
    engine::MemorySink& log() { return harness.log(); }

    testsupport::SceneHarness harness;

private:
    static void Reset() {
        engine::PlayerPrefs::Reset();
        engine::Settings::Clear();
        engine::Screen::Reset();
    }
};

}  // namespace kittest
