// The file-system rules of the house-ad cache: which links may become cache paths, which folders are
// project folders, what the clean-up removes, and the 168-hour freshness.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "kit/crosspromo/OrvikAds.h"
#include "kit/crosspromo/OrvikAdsCache.h"
#include "platform/storage/DataFolder.h"
#include "tests/kit/crosspromo/CrossPromoTestEnvironment.h"

namespace {

namespace fs = std::filesystem;
using OrvikInteractive::OrvikAds::OrvikAds;
using OrvikInteractive::OrvikAds::OrvikAdsCache;

// Builds the directory tree that the cache tests below work on: a fresh temporary folder with the
// cache root nested one level inside it. That nesting lets a test place files and link targets
// beside the root, where the cache code must neither write nor delete, while everything still goes
// away with the one outer folder. Each test creates its own instance, fills it with files and
// symbolic links, calls the static cache functions on the root and then checks what is left on
// disk.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "orvikads-cache-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the writable buffer and the
        // string holds the real folder name only after the call.
        if (::mkdtemp(pattern.data())) path_ = pattern;
        root_ = path_ / "root";
        fs::create_directories(root_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        // Links inside the tree are deleted as links, without entering their targets.
        fs::remove_all(path_, ignored);
    }
    const fs::path& root() const { return root_; }
    const fs::path& outside() const { return path_; }
    // Creates missing parent folders first, so tests can name deep paths directly; the content is
    // a single byte because these tests look only at names, places and times.
    void Touch(const fs::path& file) const {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "x";
    }

private:
    fs::path path_;
    fs::path root_;
};

TEST(OrvikAdsCacheLinks, KeepsEveryCachePathInsideTheRoot) {
    ScratchFolder folder;
    fs::create_directories(folder.outside() / "elsewhere");
    // The four links below cover folder and file targets, existing and missing. A check that looks
    // only at the text of a link would accept all of them, so the file system has to be consulted
    // as well.
    fs::create_directory_symlink(folder.outside() / "elsewhere", folder.root() / "escape");
    fs::create_directories(folder.root() / "21");
    fs::create_directory_symlink(folder.root() / "21", folder.root() / "alias");
    folder.Touch(folder.outside() / "secret.png");
    fs::create_symlink(folder.outside() / "secret.png", folder.root() / "21" / "linked.png");
    // Creating a symbolic link does not require its target, so "not-yet" stays absent and the link
    // dangles.
    fs::create_directory_symlink(folder.outside() / "not-yet", folder.root() / "dangling");
    fs::create_symlink(folder.outside() / "gone.png", folder.root() / "21" / "dangling.png");

    const std::pair<const char*, bool> cases[] = {
        {"21/icon.png", true},
        {"21/sub/picture.jpg", true},
        {"alias/icon.png", true},  // a link that stays inside the root
        {"21/a%20b.png", true},    // percent signs of other kinds are plain characters here
        {"", false},
        {"/etc/passwd", false},
        {"../outside.png", false},
        {"21/../../outside.png", false},
        {"..", false},
        {"21/./icon.png", false},
        {"21//icon.png", false},
        {"21/", false},
        {"%2e%2e/outside.png", false},
        {"21%2F..%2Foutside.png", false},
        {"21/%2E%2E/x.png", false},
        {"21\\..\\x.png", false},
        {"21/icon%00.png", false},
        {"escape/file.png", false},   // a folder link that leads out
        {"21/linked.png", false},     // a file link that leads out
        {"dangling/new.png", false},  // a folder link to nowhere: the download would create it outside
        {"21/dangling.png", false},   // a file link to nowhere
        {"21/new/deeper.png", true},  // parts still to be created are fine
    };
    for (const auto& [link, allowed] : cases) {
        std::string reason;
        const auto path = OrvikAdsCache::ResolveLink(folder.root(), link, &reason);
        EXPECT_EQ(path.has_value(), allowed) << '"' << link << "\" " << reason;
        if (path) {
            // The accepted path is the plain join, neither resolved nor decoded: "alias/icon.png"
            // comes back under "alias", not "21", and "a%20b.png" keeps its percent sign.
            EXPECT_EQ(*path, folder.root() / link);
        } else {
            EXPECT_FALSE(reason.empty()) << link;
        }
    }
}

TEST(OrvikAdsCacheFolders, ReadsWholeDecimalNumbersWithSignAndBlanks) {
    // The whole name must be a number once outer blanks are dropped, so "17a" and "1 7" give no
    // id. Values must also fit an int: 2147483647 is accepted, while 2147483648, one more, gives
    // no id instead of wrapping.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"17", 17},
        {" 17 ", 17},
        {"+17", 17},
        {"-3", -3},
        {"007", 7},
        {"logs", {}},
        {"17a", {}},
        {"1 7", {}},
        {"", {}},
        {"+", {}},
        {"1.5", {}},
        {"0x11", {}},
        {"2147483647", 2147483647},
        {"2147483648", {}},
        {"-2147483648", INT_MIN},
    };
    for (const auto& [name, id] : cases) EXPECT_EQ(OrvikAdsCache::ProjectIdOfFolder(name), id) << '"' << name << '"';
}

TEST(OrvikAdsCacheFolders, RemovesOnlyFoldersOfGamesNoLongerPromoted) {
    ScratchFolder folder;
    const fs::path& root = folder.root();
    folder.Touch(root / "17" / "icon.png");
    folder.Touch(root / "17" / "deep" / "video.mp4");
    folder.Touch(root / "5" / "icon.png");
    folder.Touch(root / " 6 " / "icon.png");
    folder.Touch(root / "logs" / "game.log");
    folder.Touch(root / "18");  // a file, not a folder
    folder.Touch(root / "SavedGame.json");
    fs::create_directories(folder.outside() / "kept");
    folder.Touch(folder.outside() / "kept" / "precious.txt");
    fs::create_directory_symlink(folder.outside() / "kept", root / "19");

    // The set holds the ids to keep. Folder 17 is missing from it and goes with its subfolder,
    // while "logs" has no id and "18" is not a folder, so neither is a candidate.
    OrvikAdsCache::RemoveFoldersNotIn(root, {5, 6});

    EXPECT_FALSE(fs::exists(root / "17"));
    EXPECT_TRUE(fs::exists(root / "5" / "icon.png"));
    EXPECT_TRUE(fs::exists(root / " 6 " / "icon.png")) << "\" 6 \" reads as project 6";
    EXPECT_TRUE(fs::exists(root / "logs" / "game.log"));
    EXPECT_TRUE(fs::exists(root / "18"));
    EXPECT_TRUE(fs::exists(root / "SavedGame.json"));
    EXPECT_TRUE(fs::exists(folder.outside() / "kept" / "precious.txt")) << "a link is never followed";
}

// Project folders that earlier versions kept directly in the data folder move into the cache's own folder with
// their files' ages; where the cache already has that project the old folder goes. Nothing else is touched.
TEST(OrvikAdsCacheFolders, MovesProjectFoldersOutOfTheDataFolder) {
    ScratchFolder folder;
    const fs::path& data = folder.root();
    const fs::path cache = data / OrvikAdsCache::kFolderName;
    folder.Touch(data / "17" / "icon.png");
    const auto written = fs::file_time_type::clock::now() - std::chrono::hours(100);
    fs::last_write_time(data / "17" / "icon.png", written);
    folder.Touch(data / "5" / "old.png");
    folder.Touch(cache / "5" / "new.png");
    folder.Touch(data / "logs" / "game.log");
    folder.Touch(data / "18");  // a file, not a folder
    folder.Touch(data / "SavedGame.json");
    folder.Touch(folder.outside() / "kept" / "precious.txt");
    fs::create_directory_symlink(folder.outside() / "kept", data / "19");

    EXPECT_EQ(OrvikAdsCache::MoveFoldersOutOf(data, cache), 2);

    EXPECT_FALSE(fs::exists(data / "17"));
    EXPECT_EQ(fs::last_write_time(cache / "17" / "icon.png"), written) << "a moved file keeps its age";
    EXPECT_FALSE(fs::exists(data / "5"));
    EXPECT_TRUE(fs::exists(cache / "5" / "new.png"));
    EXPECT_FALSE(fs::exists(cache / "5" / "old.png"));
    for (const char* kept : {"logs/game.log", "18", "SavedGame.json", "19/precious.txt"})
        EXPECT_TRUE(fs::exists(data / kept)) << kept;
    EXPECT_FALSE(fs::exists(cache / "19"));
    EXPECT_EQ(OrvikAdsCache::MoveFoldersOutOf(data, cache), 0) << "nothing left to move";
}

// Part files of downloads cut by a crash are removed from the project folders; this process's own,
// files that only resemble part files, and everything outside the project folders stay.
TEST(OrvikAdsCacheFolders, RemovesPartFilesThatEarlierRunsLeft) {
    ScratchFolder folder;
    const fs::path& root = folder.root();
    // Part names end in a process id, a dash, a number and ".part". The real id of this process is
    // needed to build the one well-formed name that must survive.
    const std::string self = std::to_string(::getpid());
    const std::pair<fs::path, bool> cases[] = {
        {"21/icon.png.999999-3.part", true},
        {"21/deep/video_1.mp4.12-1.part", true},
        {" 22 /interstitial_1.jpg.7-10.part", true},
        {"21/icon.png." + self + "-4.part", false},  // a download of this process under way
        {"21/icon.png", false},
        {"21/notes.part", false},
        {"21/icon.png.12-.part", false},
        {"21/icon.png.-3.part", false},
        {"21/icon.png.x12-3.part", false},
        {"logs/icon.png.12-3.part", false},  // not a project folder
        {"icon.png.12-3.part", false},       // top of the root
    };
    for (const auto& [relative, _] : cases) folder.Touch(root / relative);
    fs::create_directories(folder.outside() / "linked");
    folder.Touch(folder.outside() / "linked" / "icon.png.12-3.part");
    // The file behind this link has a removable name, so following the link would delete it and
    // raise the count below from 3 to 4.
    fs::create_directory_symlink(folder.outside() / "linked", root / "21" / "linked");

    EXPECT_EQ(OrvikAdsCache::RemoveLeftoverParts(root), 3);
    for (const auto& [relative, removed] : cases) EXPECT_EQ(fs::exists(root / relative), !removed) << relative;
    EXPECT_TRUE(fs::exists(folder.outside() / "linked" / "icon.png.12-3.part")) << "a link is never followed";
    // A root that does not exist counts as nothing to remove, not as an error.
    EXPECT_EQ(OrvikAdsCache::RemoveLeftoverParts(folder.outside() / "missing"), 0);
}

TEST(OrvikAdsCacheFreshness, FilesAreFreshForLessThan168Hours) {
    testsupport::SceneHarness harness;
    ScratchFolder folder;
    const fs::path file = folder.root() / "21" / "icon.png";
    folder.Touch(file);
    const fs::file_time_type now = fs::file_time_type::clock::now();
    OrvikAdsCache::SetClock([now] { return now; });
    const std::pair<int, bool> cases[] = {{0, true}, {167, true}, {168, false}, {500, false}};
    for (const auto& [hours, fresh] : cases) {
        fs::last_write_time(file, now - std::chrono::hours(hours));
        const auto age = OrvikAdsCache::FileAgeHours(file);
        ASSERT_TRUE(age.has_value());
        EXPECT_DOUBLE_EQ(*age, hours);
        EXPECT_EQ(OrvikAds::IsFileFresh(*age), fresh) << hours;
    }
    EXPECT_FALSE(OrvikAdsCache::FileAgeHours(folder.root() / "21" / "missing.png").has_value());
    EXPECT_FALSE(OrvikAdsCache::FileAgeHours(folder.root() / "21").has_value()) << "a folder is no cached file";
}

}  // namespace
