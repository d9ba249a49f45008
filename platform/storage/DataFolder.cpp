/*
 * Decides where the game keeps its data and creates that folder on demand. The first source that
 * yields a path wins: the override, CLASSDAY_DATA_DIR, XDG_DATA_HOME, the home folder, then the
 * current directory. Resolve reports the choice without touching the disk, Path also creates the
 * folder, and PathFor builds on Path, so asking for a file's path creates the folder too. The
 * override is shared by all threads and guarded by a mutex.
 */
#include "platform/storage/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/engine/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolderName = "classday";

struct FolderState {
    std::mutex mutex;
    std::string overridePath;
};

FolderState& State() {
    // Constructed on first use, so it is ready even for callers that run during static
    // initialisation.
    static FolderState state;
    return state;
}

// An unset variable and an empty one look the same to the callers, which then try the next source.
std::string EnvOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string HomeFolder() {
    std::string home = EnvOrEmpty("HOME");
    if (!home.empty()) return home;
    // Services started without HOME still have a password-file entry.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no limit, hence the fallback size. The strings in
    // `entry` point into this buffer, so the result must be copied out before it goes away.
    std::string buffer(size > 0 ? static_cast<size_t>(size) : 16384, '\0');
    passwd entry{};
    passwd* result = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, so `result` must be checked as well.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_dir)
        return result->pw_dir;
    return std::string();
}

// The caller must hold state.mutex. This function cannot take it itself, because std::mutex is not
// recursive.
std::string ResolveLocked(const FolderState& state) {
    if (!state.overridePath.empty()) return state.overridePath;
    std::string fromEnv = EnvOrEmpty("CLASSDAY_DATA_DIR");
    if (!fromEnv.empty()) {
        std::error_code error;
        // A relative value is resolved against the working directory at each call, whereas
        // SetOverride fixes its path once.
        fs::path absolute = fs::absolute(fromEnv, error);
        return (error ? fs::path(fromEnv) : absolute).lexically_normal().string();
    }
    // The XDG base-directory rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    std::string xdg = EnvOrEmpty("XDG_DATA_HOME");
    // XDG_DATA_HOME is shared by many programs, so the game's folder name is appended: "/data"
    // becomes "/data/classday". CLASSDAY_DATA_DIR above is used as it is.
    if (!xdg.empty() && fs::path(xdg).is_absolute()) return (fs::path(xdg) / kFolderName).lexically_normal().string();
    std::string home = HomeFolder();
    if (!home.empty()) return (fs::path(home) / ".local" / "share" / kFolderName).lexically_normal().string();
    Log::Warning("DataFolder: no home folder known; keeping data under the current directory");
    std::error_code error;
    return (fs::current_path(error) / (std::string(".") + kFolderName)).string();
}

}  // namespace

std::string DataFolder::Resolve() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return ResolveLocked(state);
}

std::string DataFolder::Path() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    std::string path = ResolveLocked(state);
    // Checked on every call (one stat) so a folder removed while running, as tests do, comes back.
    std::error_code error;
    if (fs::is_directory(path, error)) return path;
    fs::create_directories(path, error);
    if (error || !fs::is_directory(path, error)) {
        Log::Error("DataFolder: cannot create the data folder " + path + ": " +
                   (error ? error.message() : std::string("not a directory")));
    }
    // Returned even when creation failed, so a caller cannot tell from the path alone that the
    // folder is missing.
    return path;
}

std::string DataFolder::PathFor(std::string_view relative) {
    fs::path rel(relative);
    // An embedded NUL would cut the path short once it reaches a system call, so it is refused as
    // well.
    bool safe = !relative.empty() && relative.find('\0') == std::string_view::npos && rel.is_relative();
    // Compares whole components: "a..b" is accepted, while "a/../b" is refused even though it
    // would stay inside the folder.
    for (const auto& part : rel) {
        if (part == "..") safe = false;
    }
    if (!safe) {
        Log::Error("DataFolder: refusing a path outside the data folder: \"" + std::string(relative) + "\"");
        return std::string();
    }
    // Path() takes the mutex itself, so it must not be held here.
    return (fs::path(Path()) / rel).lexically_normal().string();
}

void DataFolder::SetOverride(const std::string& path) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // An empty path removes the override, and the environment decides again.
    if (path.empty()) {
        state.overridePath.clear();
        return;
    }
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    // Stored as an absolute path, so a later change of the working directory does not move the
    // data.
    state.overridePath = (error ? fs::path(path) : absolute).lexically_normal().string();
}

}  // namespace engine
