#pragma once
// DataFolder is the one place that decides where the game keeps what it persists: the save file, the
// key-value store and the house-ad media cache all live under it. The folder is, in order of precedence:
//   1. an explicit override (the app's --data-dir), set with SetOverride;
//   2. the CLASSDAY_DATA_DIR environment variable, when set and not empty;
//   3. $XDG_DATA_HOME/classday, when XDG_DATA_HOME is an absolute path;
//   4. ~/.local/share/classday.
// The folder is created on first use; a folder that cannot be created is logged and its path still returned,
// so the writes that follow fail (and are logged) instead of landing somewhere unexpected.
#include <string>
#include <string_view>

namespace engine {

class DataFolder {
public:
    // The resolved folder, created if missing. Always absolute.
    static std::string Path();
    static std::string persistentDataPath() { return Path(); }

    // `relative` joined to the folder. Names that could leave the folder (absolute paths, ".." components,
    // empty names, NUL bytes) are refused with a log line and give an empty string, which every file
    // operation then rejects.
    static std::string PathFor(std::string_view relative);

    // Wins over the environment. A relative path is made absolute against the current directory now, so
    // a later change of directory does not move the data. An empty path clears the override.
    static void SetOverride(const std::string& path);
    static void ClearOverride() { SetOverride(std::string()); }

    // The folder that Path() would use, without creating it.
    static std::string Resolve();
};

}  // namespace engine
