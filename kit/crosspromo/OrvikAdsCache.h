#pragma once
// OrvikAdsCache is the file-system side of the house-ad media cache: one folder per promoted game in the
// cache's own folder of the persistent data folder, each file at the relative path the kit server gives as its
// `FileLink`. The cache never has the data folder itself as its root: the save, the preferences and the other
// files the game keeps there would otherwise be one `FileLink` away from being replaced by a download.
//
// Every link comes from the server, so a link is turned into a path only when the path stays inside the cache
// root: absolute links, empty, "." and ".." segments, backslashes, NULs, percent-encoded dots, slashes or
// backslashes, links whose existing part leads out of the root through a symbolic link, and links through a
// dangling symbolic link (whose target cannot be checked) are refused. Freshness is measured from the file's
// last write (the download renames a finished file into place, so that is the time it arrived); the clock is
// replaceable so that tests can age files.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace OrvikInteractive::OrvikAds {

class OrvikAdsCache {
public:
    static constexpr double kFreshnessHours = 168.0;

    // The cache's folder inside the persistent data folder; nothing but the cache lives there.
    static constexpr const char* kFolderName = "OrvikAds";
    static std::filesystem::path Root();

    // Earlier versions kept the project folders directly in the data folder. Moves each folder there whose name
    // reads as a project id into `cacheRoot`, keeping its files' ages; where `cacheRoot` already has a folder of
    // that name the old one is deleted instead. Symbolic links, files and other folders are left alone.
    // Returns the number of folders moved or deleted; failures are logged.
    static int MoveFoldersOutOf(const std::filesystem::path& dataFolder, const std::filesystem::path& cacheRoot);

    // root / link, or nullopt with the reason in `reason` when the link is refused (see above).
    static std::optional<std::filesystem::path> ResolveLink(const std::filesystem::path& root, std::string_view link,
                                                            std::string* reason = nullptr);

    // Hours since the file was last written, or nullopt when there is no regular file at `path`.
    static std::optional<double> FileAgeHours(const std::filesystem::path& path);

    // The project id a top-level folder name stands for: a whole decimal number within int, an optional
    // sign and surrounding blanks allowed ("17", " +17 "); nullopt otherwise.
    static std::optional<int> ProjectIdOfFolder(std::string_view name);

    // Deletes, with their contents, the folders directly under `root` whose names read as project ids not
    // in `projects`. Other folders, symbolic links and files are left alone. Failures are logged.
    static void RemoveFoldersNotIn(const std::filesystem::path& root, const std::vector<int>& projects);

    // Deletes, in the project folders under `root`, the part files that downloads of earlier runs left when
    // the process died mid-transfer (web::WebRequest::SetDownloadFile names them "<file>.<pid>-<n>.part");
    // those of this process are left alone. Nothing reads them, but each crash during a download would
    // otherwise add a few for good. Returns the number removed; failures are logged.
    static int RemoveLeftoverParts(const std::filesystem::path& root);

    // The time freshness is measured against; the file clock's now unless a test replaced it.
    using Clock = std::function<std::filesystem::file_time_type()>;
    static std::filesystem::file_time_type Now();
    static void SetClock(Clock clock);  // an empty function restores the file clock
};

}  // namespace OrvikInteractive::OrvikAds
