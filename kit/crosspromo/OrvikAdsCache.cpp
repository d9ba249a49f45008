#include "kit/crosspromo/OrvikAdsCache.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/engine/PerEngine.h"
#include "platform/storage/DataFolder.h"

namespace OrvikInteractive::OrvikAds {

namespace fs = std::filesystem;

namespace {

OrvikAdsCache::Clock& ClockSlot() {
    static engine::PerEngine<OrvikAdsCache::Clock> clock;
    return *clock;
}

// Finds %2e, %2f, %5c and %00 in either letter case. Only the second digit is lowered, because the
// first is a decimal digit in all four. In "a/%2E/b" the match comes at i = 2, with '2' and 'e'.
bool ContainsEncodedStep(std::string_view link) {
    for (size_t i = 0; i + 2 < link.size(); ++i) {
        if (link[i] != '%') continue;
        const char a = link[i + 1];
        const char b = static_cast<char>(std::tolower(static_cast<unsigned char>(link[i + 2])));
        if ((a == '2' && (b == 'e' || b == 'f')) || (a == '5' && b == 'c') || (a == '0' && b == '0')) return true;
    }
    return false;
}

bool Refuse(std::string* reason, const char* why) {
    if (reason) *reason = why;
    return false;
}

// Compares whole path components, not characters: with root "/data/app", "/data/app2/x" fails at
// "app2", though its text begins the same. A candidate equal to the root also gives false, since a
// file needs at least one component below it.
bool IsInside(const fs::path& root, const fs::path& candidate) {
    auto r = root.begin();
    auto c = candidate.begin();
    for (; r != root.end(); ++r, ++c) {
        if (c == candidate.end() || *r != *c) return false;
    }
    return c != candidate.end();
}

bool LinkShapeIsSafe(std::string_view link, std::string* reason) {
    if (link.empty()) return Refuse(reason, "empty link");
    if (link.find('\0') != std::string_view::npos) return Refuse(reason, "NUL in link");
    if (link.find('\\') != std::string_view::npos) return Refuse(reason, "backslash in link");
    if (link.front() == '/') return Refuse(reason, "absolute link");
    if (ContainsEncodedStep(link)) return Refuse(reason, "percent-encoded dot, slash or backslash");
    size_t start = 0;
    // The bound is <= so that a trailing slash is noticed: for "17/" the second pass starts at 3,
    // the link's size, and finds an empty segment.
    while (start <= link.size()) {
        size_t end = link.find('/', start);
        if (end == std::string_view::npos) end = link.size();
        const std::string_view segment = link.substr(start, end - start);
        if (segment.empty()) return Refuse(reason, "empty path segment");
        if (segment == "." || segment == "..") return Refuse(reason, "dot segment");
        start = end + 1;
    }
    return true;
}

// The pid of a download's part file name "<file>.<pid>-<n>.part", or nullopt for any other name.
std::optional<long> PartFileOwner(std::string_view name) {
    constexpr std::string_view kSuffix = ".part";
    if (!name.ends_with(kSuffix)) return std::nullopt;
    name.remove_suffix(kSuffix.size());
    auto digits = [](std::string_view text) {
        return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Searching from the right lets the file's own name hold dots and dashes:
    // "my-icon.png.812-3.part" loses its suffix, splits at the last dash into "3", then at the
    // last dot before it into "812".
    const size_t dash = name.rfind('-');
    if (dash == std::string_view::npos || !digits(name.substr(dash + 1))) return std::nullopt;
    const size_t dot = name.rfind('.', dash);
    if (dot == std::string_view::npos || dot == 0 || !digits(name.substr(dot + 1, dash - dot - 1))) return std::nullopt;
    long pid = 0;
    auto [end, error] = std::from_chars(name.data() + dot + 1, name.data() + dash, pid);
    // A number too large for long yields no owner, so the clean-up leaves that file in place.
    if (error != std::errc()) return std::nullopt;
    return pid;
}

}  // namespace

fs::path OrvikAdsCache::Root() {
    return fs::path(engine::DataFolder::Path()) / kFolderName;
}

int OrvikAdsCache::MoveFoldersOutOf(const fs::path& dataFolder, const fs::path& cacheRoot) {
    std::error_code error;
    std::vector<fs::path> legacy;
    for (const fs::directory_entry& entry : fs::directory_iterator(dataFolder, error)) {
        std::error_code statusError;
        if (fs::is_directory(entry.symlink_status(statusError)) && ProjectIdOfFolder(entry.path().filename().string()))
            legacy.push_back(entry.path());
    }
    if (legacy.empty()) return 0;
    fs::create_directories(cacheRoot, error);
    if (error) {
        engine::Log::Warning("OrvikAds: cannot create the cache folder " + cacheRoot.string() + ": " + error.message());
        return 0;
    }
    int handled = 0;
    for (const fs::path& folder : legacy) {
        const fs::path target = cacheRoot / folder.filename();
        std::error_code moveError;
        if (fs::exists(fs::symlink_status(target, moveError))) {
            fs::remove_all(folder, moveError);
        } else {
            fs::rename(folder, target, moveError);
        }
        if (moveError) {
            engine::Log::Warning("OrvikAds: cannot move the cached folder " + folder.string() + ": " +
                                 moveError.message());
        } else {
            ++handled;
        }
    }
    return handled;
}

std::optional<fs::path> OrvikAdsCache::ResolveLink(const fs::path& root, std::string_view link, std::string* reason) {
    if (!LinkShapeIsSafe(link, reason)) return std::nullopt;
    const fs::path relative{std::string(link)};
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) {
        Refuse(reason, "absolute link");
        return std::nullopt;
    }
    std::error_code error;
    // The root is resolved too, so that both sides are compared in the same form; a root that is
    // itself reached through a link would otherwise seem not to contain its own files.
    const fs::path realRoot = fs::weakly_canonical(root, error);
    if (error) {
        Refuse(reason, "cache root cannot be resolved");
        return std::nullopt;
    }
    // Symbolic links among the parts that already exist are followed here, so a folder or file that is a
    // link to somewhere else shows up as a path outside the root.
    const fs::path realCandidate = fs::weakly_canonical(realRoot / relative, error);
    if (error || !IsInside(realRoot, realCandidate)) {
        Refuse(reason, "link leaves the cache root");
        return std::nullopt;
    }
    // weakly_canonical follows only links whose targets exist; a dangling link would be taken for a part
    // still to be created, and the download's folder creation or rename would then act wherever it points.
    fs::path at = realRoot;
    // Walks the link one component at a time. symlink_status looks at the entry itself, while
    // exists follows it, so an entry that is a link but does not "exist" is one whose target is
    // missing.
    for (const fs::path& part : relative) {
        at /= part;
        const fs::file_status status = fs::symlink_status(at, error);
        if (error || !fs::exists(status)) break;  // nothing further along exists either
        if (fs::is_symlink(status) && !fs::exists(at, error)) {
            Refuse(reason, "link leads through a dangling symbolic link");
            return std::nullopt;
        }
    }
    // Returns the path under the root as the caller gave it, not the resolved form used for the
    // checks.
    return root / relative;
}

std::optional<double> OrvikAdsCache::FileAgeHours(const fs::path& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    const fs::file_time_type written = fs::last_write_time(path, error);
    if (error) return std::nullopt;
    // The 3600-second ratio makes the count fractional hours: 90 minutes gives 1.5. A write time
    // later than Now() gives a negative age.
    const std::chrono::duration<double, std::ratio<3600>> age = Now() - written;
    return age.count();
}

std::optional<int> OrvikAdsCache::ProjectIdOfFolder(std::string_view name) {
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!name.empty() && blank(name.front())) name.remove_prefix(1);
    while (!name.empty() && blank(name.back())) name.remove_suffix(1);
    bool negative = false;
    if (!name.empty() && (name.front() == '+' || name.front() == '-')) {
        negative = name.front() == '-';
        name.remove_prefix(1);
    }
    // Needed before from_chars, which accepts a minus of its own: "--5" would otherwise lose one
    // sign here and still parse.
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // Wider than int so that the range is tested after the sign is applied: "-2147483648" has a
    // magnitude beyond int but is a valid id.
    long long value = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
    if (error != std::errc() || end != name.data() + name.size()) return std::nullopt;
    if (negative) value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
}

// With an empty project list, every real folder whose name reads as an id is deleted, so the
// catalogue has to be filled before this is called.
void OrvikAdsCache::RemoveFoldersNotIn(const fs::path& root, const std::vector<int>& projects) {
    std::error_code error;
    fs::directory_iterator it(root, error);
    if (error) return;  // no cache yet
    // Folders are gathered first and deleted afterwards, so the directory does not change while it
    // is being iterated.
    std::vector<fs::path> doomed;
    for (const fs::directory_entry& entry : it) {
        std::error_code statusError;
        const fs::file_status status = entry.symlink_status(statusError);
        if (statusError || !fs::is_directory(status)) continue;
        const std::optional<int> id = ProjectIdOfFolder(entry.path().filename().string());
        if (!id) continue;
        if (std::find(projects.begin(), projects.end(), *id) == projects.end()) doomed.push_back(entry.path());
    }
    for (const fs::path& folder : doomed) {
        // A folder that cannot be removed is logged and the loop goes on to the next.
        fs::remove_all(folder, error);
        if (error)
            engine::Log::Warning("OrvikAds: cannot remove cached folder " + folder.string() + ": " + error.message());
    }
}

int OrvikAdsCache::RemoveLeftoverParts(const fs::path& root) {
    const long self = static_cast<long>(::getpid());
    std::vector<fs::path> leftovers;
    std::error_code error;
    // If the root cannot be opened, the iterator equals the end one, the loop is skipped and the
    // result is 0.
    for (const fs::directory_entry& folder : fs::directory_iterator(root, error)) {
        std::error_code statusError;
        if (!fs::is_directory(folder.symlink_status(statusError)) ||
            !ProjectIdOfFolder(folder.path().filename().string()))
            continue;
        // Not following links: a project folder's contents are the cache's own.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder.path(), statusError)) {
            std::error_code fileError;
            if (!fs::is_regular_file(entry.symlink_status(fileError))) continue;
            const std::optional<long> owner = PartFileOwner(entry.path().filename().string());
            if (owner && *owner != self) leftovers.push_back(entry.path());
        }
    }
    int removed = 0;
    for (const fs::path& leftover : leftovers) {
        // remove returns false without an error when the file has already gone; that case is
        // neither counted nor logged.
        if (fs::remove(leftover, error)) {
            ++removed;
        } else if (error) {
            engine::Log::Warning("OrvikAds: cannot remove the leftover " + leftover.string() + ": " + error.message());
        }
    }
    return removed;
}

fs::file_time_type OrvikAdsCache::Now() {
    const Clock& clock = ClockSlot();
    return clock ? clock() : fs::file_time_type::clock::now();
}

void OrvikAdsCache::SetClock(Clock clock) {
    ClockSlot() = std::move(clock);
}

}  // namespace OrvikInteractive::OrvikAds
