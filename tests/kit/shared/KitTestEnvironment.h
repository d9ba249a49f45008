#pragma once
// What every kit test starts from: an engine on a virtual clock with a captured log (SceneHarness), a fresh
// temporary persistent data folder, and no settings, key-value store, URL
// opener history or screen state left over from another test. Everything is put back afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "kit/shared/SharedUtils.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/engine/Settings.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/SceneHarness.h"

namespace kittest {

class KitTest : public ::testing::Test {
protected:
    KitTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "classday-kit-XXXXXX").string();
        if (::mkdtemp(pattern.data())) dataFolder_ = pattern;
        Reset();
        engine::DataFolder::SetOverride(dataFolder_);
    }
    ~KitTest() override {
        Reset();
        engine::DataFolder::ClearOverride();
        std::error_code ignored;
        if (!dataFolder_.empty()) std::filesystem::remove_all(dataFolder_, ignored);
    }

    const std::string& dataFolder() const { return dataFolder_; }
    std::string DataFile(const std::string& name) const { return (std::filesystem::path(dataFolder_) / name).string(); }
    engine::MemorySink& log() { return harness.log(); }

    testsupport::SceneHarness harness;

private:
    static void Reset() {
        engine::PlayerPrefs::Reset();
        engine::Settings::Clear();
        engine::Screen::Reset();
    }

    std::string dataFolder_;
};

}  // namespace kittest
