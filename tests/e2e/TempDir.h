#pragma once
// A scratch folder for one end-to-end run (a game's data folder, a server's files), removed with everything
// in it when the test is done.
#include <filesystem>

namespace e2e {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace e2e
