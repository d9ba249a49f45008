#pragma once
// A fresh temporary folder that is the game's persistent data folder (saves, caches, preferences) for as long
// as it lives, so a test or a benchmark never touches the player's; removed with everything in it afterwards.
// `prefix` names the folder ("classday-sim"), which tells whose a left-over folder was.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/storage/DataFolder.h"

namespace testsupport {

class ScratchDataFolder {
public:
    explicit ScratchDataFolder(const std::string& prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
        engine::DataFolder::SetOverride(path_);
    }
    ~ScratchDataFolder() {
        engine::DataFolder::ClearOverride();
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ScratchDataFolder(const ScratchDataFolder&) = delete;
    ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace testsupport
