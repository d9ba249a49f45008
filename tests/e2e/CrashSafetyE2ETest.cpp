// Crash safety end to end: `classday --headless --autoplay` against the stand-in kit server, killed with
// SIGKILL again and again in one data folder, at random moments and at moments aimed at the two kinds of
// write a crash could tear: the save file's replacement and a house-ad media download (the media are sent
// slowly, so downloads are in flight for a good part of each run, and some cached files are aged past their
// freshness before each run, so they are downloaded again over a stale copy).
//
// After every kill the data folder must hold what the last complete write left: the save file passes the
// game's own loader and digest check, is one of the files the game renamed into place, and never goes back
// in day or coins; every cached media file is byte for byte the file the server serves, whether the cache
// takes it as fresh or not. The next start must not see a tampered save, and a last, uninterrupted run on
// the same folder must carry on from the saved day and coins.
//
// The kill schedule is drawn from a seed that is printed; CLASSDAY_CRASH_SEED repeats a run.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kit/crosspromo/OrvikAds.h"
#include "kit/crosspromo/OrvikAdsCache.h"
#include "kit/gdk/GDK_SaveSystem.h"
#include "kit/gdk/SaveData.h"
#include "platform/engine/Engine.h"
#include "tests/e2e/GameProcess.h"
#include "tests/e2e/TempDir.h"
#include "tests/support/Files.h"
#include "tests/support/KitServerProcess.h"

namespace {

using e2e::TempDir;
using testsupport::ReadFile;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using OrvikInteractive::OrvikAds::OrvikAds;
using OrvikInteractive::OrvikAds::OrvikAdsCache;
using OrvikInteractive::RozoVuvOze::GDK_SaveSystem;
using OrvikInteractive::RozoVuvOze::SaveData;

constexpr int kKills = 36;
// No kill comes later than this after the start, so the loop stays bounded whatever the aim.
constexpr double kLatestKillSeconds = 2.0;
// Media are sent at this rate: the larger files take about half a second, the icons a few hundredths.
constexpr const char* kMediaTrickle = "trickle:100000";
// Each cached file has this chance of being made stale before a run, so that runs download again.
constexpr double kAgeingChance = 0.35;
constexpr const char* kSaveTempPrefix = ".SavedGame.json.tmp-";

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

fs::path CacheRoot(const fs::path& data) {
    return data / OrvikAdsCache::kFolderName;
}

// The cache's project folders.
std::vector<fs::path> ProjectFolders(const fs::path& data) {
    std::vector<fs::path> folders;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(CacheRoot(data), error)) {
        std::error_code statusError;
        if (entry.is_directory(statusError) && OrvikAdsCache::ProjectIdOfFolder(entry.path().filename().string()))
            folders.push_back(entry.path());
    }
    return folders;
}

// Watches the data folder and the cache's project folders (also those made later) for the files the game
// writes on its way to a complete one: the save file's temporary file, the save file renamed into place
// (or written in place, should a writer ever do that), and the ".part" files of downloads. Every save file
// seen completed is read at once, so the test knows the complete saves that were written.
class FolderWatch {
public:
    explicit FolderWatch(const fs::path& data) : data_(data), cache_(CacheRoot(data)) {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ < 0) return;
        Add(data_);
        if (fs::is_directory(cache_)) Add(cache_);
    }
    ~FolderWatch() {
        if (fd_ >= 0) close(fd_);
    }
    bool ok() const { return fd_ >= 0; }

    // Counts of the current run; Restart() clears them and picks up project folders made meanwhile.
    int saveWrites = 0;  // save writes begun: temporary files made, or in-place writes started
    int partFiles = 0;
    int mediaLanded = 0;  // files that reached a cache path: renamed into place, or created there
    std::optional<Clock::time_point> firstPart;
    std::vector<std::string> savesWritten;  // text of each save file seen arriving, in order

    void Restart() {
        saveWrites = 0;
        writingInPlace_ = false;
        partFiles = 0;
        mediaLanded = 0;
        firstPart.reset();
        if (fs::is_directory(cache_)) Add(cache_);
    }

    // Handles the events that arrive within `timeoutMs` (0: only those already queued).
    void Pump(int timeoutMs) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return;
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t got = read(fd_, buffer, sizeof buffer);
            if (got <= 0) return;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                Handle(*event);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    void Add(const fs::path& folder) {
        const uint32_t mask =
            folder == data_ ? IN_CREATE | IN_MOVED_TO | IN_MODIFY | IN_CLOSE_WRITE : IN_CREATE | IN_MOVED_TO;
        const int wd = inotify_add_watch(fd_, folder.c_str(), mask);
        if (wd < 0 || folders_.count(wd)) return;
        folders_[wd] = folder;
        // Project folders, and a download, may have begun before the watch was in place.
        if (folder == cache_)
            for (const fs::path& project : ProjectFolders(data_)) Add(project);
        std::error_code error;
        if (folder != data_ && folder != cache_)
            for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
                if (EndsWith(entry.path().filename().string(), ".part")) NotePart();
    }

    void NotePart() {
        ++partFiles;
        if (!firstPart) firstPart = Clock::now();
    }

    void Handle(const inotify_event& event) {
        if (event.mask & IN_IGNORED) {
            folders_.erase(event.wd);
            return;
        }
        if (event.len == 0) return;
        const std::string name = event.name;
        const auto folder = folders_.find(event.wd);
        if (folder == folders_.end()) return;
        if (folder->second == cache_) {
            if ((event.mask & IN_CREATE) && (event.mask & IN_ISDIR) && OrvikAdsCache::ProjectIdOfFolder(name))
                Add(cache_ / name);
        } else if (folder->second == data_) {
            if ((event.mask & IN_CREATE) && (event.mask & IN_ISDIR)) {
                if (data_ / name == cache_) Add(cache_);
            } else if ((event.mask & IN_CREATE) && name.rfind(kSaveTempPrefix, 0) == 0) {
                ++saveWrites;
            } else if (name == GDK_SaveSystem::kFileName) {
                if ((event.mask & IN_MODIFY) && !writingInPlace_) {
                    writingInPlace_ = true;
                    ++saveWrites;
                }
                if (event.mask & IN_CLOSE_WRITE) writingInPlace_ = false;
                if (event.mask & (IN_MOVED_TO | IN_CLOSE_WRITE)) savesWritten.push_back(ReadFile(data_ / name));
            }
        } else if (EndsWith(name, ".part")) {
            if (event.mask & IN_CREATE) NotePart();
        } else if (!(event.mask & IN_ISDIR)) {
            ++mediaLanded;
        }
    }

    fs::path data_;
    fs::path cache_;
    int fd_ = -1;
    bool writingInPlace_ = false;
    std::map<int, fs::path> folders_;
};

// The save file's record when the game's loader accepts it (digest included); nothing otherwise.
std::optional<SaveData> LoadSave(const std::string& text) {
    SaveData record;
    if (!GDK_SaveSystem::LoadProgressFromText(text, record)) return std::nullopt;
    return record;
}

struct MediaSurvey {
    int fresh = 0;
    int stale = 0;
    int parts = 0;                 // ".part" files left by cut downloads
    std::set<std::string> owners;  // the "<pid>" of their "<file>.<pid>-<n>.part" names
    std::vector<std::string> torn;
};

// Every cached media file against the server's copy, by the cache's own freshness rule.
MediaSurvey SurveyMedia(const fs::path& data, const fs::path& served) {
    MediaSurvey survey;
    for (const fs::path& folder : ProjectFolders(data)) {
        std::error_code error;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder, error)) {
            std::error_code statusError;
            if (!entry.is_regular_file(statusError)) continue;
            const fs::path& path = entry.path();
            const std::string name = path.filename().string();
            if (EndsWith(name, ".part")) {
                ++survey.parts;
                const size_t dash = name.rfind('-');
                const size_t dot = dash == std::string::npos ? dash : name.rfind('.', dash);
                survey.owners.insert(dot == std::string::npos ? name : name.substr(dot + 1, dash - dot - 1));
                continue;
            }
            const std::optional<double> age = OrvikAdsCache::FileAgeHours(path);
            const bool fresh = age && OrvikAds::IsFileFresh(*age);
            ++(fresh ? survey.fresh : survey.stale);
            const fs::path relative = fs::relative(path, CacheRoot(data));
            if (ReadFile(path) != ReadFile(served / relative))
                survey.torn.push_back(relative.string() + (fresh ? " (fresh, " : " (stale, ") +
                                      std::to_string(fs::file_size(path, statusError)) + " of " +
                                      std::to_string(fs::file_size(served / relative, statusError)) + " bytes)");
        }
    }
    return survey;
}

// The names of the temporary files that cut save writes left, and of the part files of cut downloads.
std::set<std::string> Leftovers(const fs::path& data) {
    std::set<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kSaveTempPrefix, 0) == 0 || EndsWith(name, ".part"))
            names.insert(fs::relative(entry.path(), data).string());
    }
    return names;
}

int SaveTemps(const std::set<std::string>& leftovers) {
    int count = 0;
    for (const std::string& name : leftovers) count += name.rfind(kSaveTempPrefix, 0) == 0;
    return count;
}

// Whether `after` holds a save temporary file (parts: a part file) that `before` did not.
bool LeftNew(const std::set<std::string>& before, const std::set<std::string>& after, bool parts) {
    for (const std::string& name : after)
        if (!before.count(name) && EndsWith(name, ".part") == parts) return true;
    return false;
}

// Makes some cached files older than the freshness limit, so that the next run fetches them again.
int AgeSomeMedia(const fs::path& data, std::mt19937_64& random) {
    std::bernoulli_distribution pick(kAgeingChance);
    int aged = 0;
    for (const fs::path& folder : ProjectFolders(data)) {
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
            std::error_code statusError;
            if (!entry.is_regular_file(statusError) || EndsWith(entry.path().filename().string(), ".part")) continue;
            if (!pick(random)) continue;
            fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::hours(200), statusError);
            if (!statusError) ++aged;
        }
    }
    return aged;
}

enum class Aim { Random, MidSave, MidDownload, MediaLanding };

const char* AimName(Aim aim) {
    switch (aim) {
        case Aim::Random:
            return "random moment";
        case Aim::MidSave:
            return "save write";
        case Aim::MidDownload:
            return "media download";
        case Aim::MediaLanding:
            return "media file landing";
    }
    return "?";
}

struct KillPlan {
    Aim aim = Aim::Random;
    double delaySeconds = 0;  // Random: after the start; MidDownload: after the first part file
    int saveNumber = 0;       // MidSave: kill as the game begins writing its n-th save of the run
    int fileNumber = 0;       // MediaLanding: kill as the n-th downloaded file reaches its cache path
    std::string Describe() const {
        std::ostringstream s;
        s << AimName(aim);
        if (aim == Aim::MidSave) s << " #" << saveNumber;
        if (aim == Aim::MediaLanding) s << " #" << fileNumber;
        if (aim == Aim::Random || aim == Aim::MidDownload) s << " +" << delaySeconds << " s";
        return s.str();
    }
};

KillPlan DrawPlan(std::mt19937_64& random) {
    KillPlan plan;
    const int kind = std::uniform_int_distribution<int>(0, 9)(random);
    plan.aim = kind < 3 ? Aim::Random : kind < 6 ? Aim::MidSave : kind < 8 ? Aim::MidDownload : Aim::MediaLanding;
    if (plan.aim == Aim::Random)
        plan.delaySeconds = std::uniform_real_distribution<double>(0.05, kLatestKillSeconds)(random);
    if (plan.aim == Aim::MidDownload) plan.delaySeconds = std::uniform_real_distribution<double>(0.0, 0.5)(random);
    if (plan.aim == Aim::MidSave) plan.saveNumber = std::uniform_int_distribution<int>(1, 5)(random);
    if (plan.aim == Aim::MediaLanding) plan.fileNumber = std::uniform_int_distribution<int>(1, 4)(random);
    return plan;
}

uint64_t CrashSeed() {
    if (const char* text = std::getenv("CLASSDAY_CRASH_SEED")) return std::strtoull(text, nullptr, 10);
    return std::random_device{}();
}

std::vector<std::string> GameArguments(const fs::path& data, int days, uint64_t seed, const std::string& base) {
    return {"--headless", "--autoplay",
            "--days",     std::to_string(days),
            "--seed",     std::to_string(seed),
            "--dt",       "0.1",
            "--data-dir", data.string(),
            "--set",      "web.kit=" + base,
            "--set",      "web.adservice=" + base,
            "--verbose"};  // the checks read the save warnings from the console
}

TEST(CrashSafetyE2E, SigkillAtAnyMomentLeavesTheLastCompleteSaveAndNoTornMedia) {
    const auto testStart = Clock::now();
    const uint64_t seed = CrashSeed();
    std::cout << "crash safety seed " << seed << " (CLASSDAY_CRASH_SEED=" << seed << " repeats it)" << std::endl;
    RecordProperty("crash_seed", std::to_string(seed));
    std::mt19937_64 random(seed);
    // The kit's save reader and cache rule, used here on the game's files, read run state of an engine.
    engine::Engine host;

    testsupport::KitServerProcess server;
    std::error_code copyError;
    fs::copy(CLASSDAY_DEMO_DATA_DIR, server.dataDir(), fs::copy_options::recursive, copyError);
    ASSERT_FALSE(copyError) << "cannot copy the demo data: " << copyError.message();
    ASSERT_TRUE(server.Start({"--region", "other"})) << server.startError();
    const fs::path served = server.dataDir() / "orvikads" / "ads";
    int trickled = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(served)) {
        if (!entry.is_regular_file()) continue;
        ASSERT_TRUE(server.SetFault("/orvikads/ads/" + fs::relative(entry.path(), served).string(), kMediaTrickle));
        ++trickled;
    }
    ASSERT_GT(trickled, 0) << "the demo data has no media (ImageMagick or ffmpeg missing at build time?)";

    TempDir data;
    ASSERT_FALSE(data.path().empty());
    FolderWatch watch(data.path());
    ASSERT_TRUE(watch.ok()) << "no inotify";

    std::optional<SaveData> last;  // the save after the previous kill
    std::string lastText;
    std::set<std::string> written;  // every save file seen renamed into place
    std::map<Aim, int> kills;
    int midSaveKills = 0, midDownloadKills = 0, aged = 0, reDownloaded = 0;
    for (int round = 1; round <= kKills; ++round) {
        const KillPlan plan = DrawPlan(random);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", kill " + std::to_string(round) + ": " + plan.Describe());
        aged += AgeSomeMedia(data.path(), random);
        watch.Restart();
        const std::set<std::string> leftBefore = Leftovers(data.path());

        e2e::GameProcess game(GameArguments(data.path(), 100, seed + static_cast<uint64_t>(round), server.baseUrl()));
        const auto start = Clock::now();
        const auto latest = start + std::chrono::duration<double>(kLatestKillSeconds);
        for (;;) {
            const auto now = Clock::now();
            if (now >= latest) break;
            if (plan.aim == Aim::Random && now >= start + std::chrono::duration<double>(plan.delaySeconds)) break;
            if (plan.aim == Aim::MidSave && watch.saveWrites >= plan.saveNumber) break;
            if (plan.aim == Aim::MediaLanding && watch.mediaLanded >= plan.fileNumber) break;
            if (plan.aim == Aim::MidDownload && watch.firstPart &&
                now >= *watch.firstPart + std::chrono::duration<double>(plan.delaySeconds))
                break;
            watch.Pump(1);
        }
        ASSERT_TRUE(game.Signal(SIGKILL)) << "the game was no longer running";
        const e2e::GameProcess::Result result = game.Wait(10.0);
        ASSERT_EQ(result.exitCode, 128 + SIGKILL) << result.Describe();
        ++kills[plan.aim];
        watch.Pump(0);
        for (const std::string& text : watch.savesWritten) {
            EXPECT_TRUE(LoadSave(text)) << "a save file the game renamed into place fails the loader:\n" << text;
            written.insert(text);
        }
        watch.savesWritten.clear();

        EXPECT_EQ(result.err.find(GDK_SaveSystem::kModificationWarning), std::string::npos)
            << "the start found the save file torn and reset the progress\n"
            << result.Describe();

        // The save file: present once one was written, accepted by the loader, one of the files the game
        // completed, and never behind the previous one.
        const fs::path savePath = data.path() / GDK_SaveSystem::kFileName;
        if (!fs::exists(savePath)) {
            EXPECT_FALSE(last) << "the save file disappeared";
        } else {
            const std::string text = ReadFile(savePath);
            const std::optional<SaveData> save = LoadSave(text);
            ASSERT_TRUE(save) << "the save file left by the kill fails the loader:\n" << text;
            EXPECT_TRUE(written.count(text) || text == lastText)
                << "the save file is none of the complete saves the game wrote:\n"
                << text;
            if (last) {
                EXPECT_GE(save->Level, last->Level) << "the day went back";
                EXPECT_GE(save->Coins, last->Coins) << "the coins went back";
            }
            last = save;
            lastText = text;
        }
        // What the cut writes leave behind is cleared by the next start, so it never piles up: at most the
        // temporary file of one save and the part files of one process.
        const std::set<std::string> left = Leftovers(data.path());
        midSaveKills += LeftNew(leftBefore, left, false);
        midDownloadKills += LeftNew(leftBefore, left, true);
        EXPECT_LE(SaveTemps(left), 1) << "temporary save files pile up";

        const MediaSurvey media = SurveyMedia(data.path(), served);
        EXPECT_TRUE(media.torn.empty()) << "cached media differ from the served files: "
                                        << ::testing::PrintToString(media.torn);
        EXPECT_LE(media.owners.size(), 1u)
            << "part files of several runs pile up: " << ::testing::PrintToString(media.owners);
        if (watch.partFiles > 0) ++reDownloaded;
        std::cout << "kill " << round << " (" << plan.Describe() << ") at "
                  << std::chrono::duration<double>(Clock::now() - start).count() << " s: day "
                  << (last ? last->Level : 0) << ", coins " << (last ? last->Coins : 0) << ", cached media "
                  << media.fresh << " fresh + " << media.stale << " stale, part files " << media.parts
                  << ", save temp files " << SaveTemps(left) << std::endl;
        if (HasFatalFailure()) return;
    }

    // An uninterrupted day on the same folder carries on from the last save, or from the first day when a slow
    // machine never let a run live long enough to write one.
    const int savedDay = last ? last->Level : 1;
    const int savedCoins = last ? last->Coins : 0;
    const fs::path report = data.path() / "report.json";
    std::vector<std::string> arguments = GameArguments(data.path(), 1, seed, server.baseUrl());
    arguments.insert(arguments.end(), {"--report", report.string()});
    const std::set<std::string> ownersBefore = SurveyMedia(data.path(), served).owners;
    const e2e::GameProcess::Result result = e2e::GameProcess::Run(arguments, 120.0);
    ASSERT_EQ(result.exitCode, 0) << result.Describe();
    EXPECT_EQ(result.err.find(GDK_SaveSystem::kModificationWarning), std::string::npos) << result.Describe();
    const nlohmann::json days = nlohmann::json::parse(ReadFile(report), nullptr, false);
    ASSERT_TRUE(days.is_object()) << "no report";
    ASSERT_EQ(days["days"].size(), 1u);
    const nlohmann::json& day = days["days"][0];
    EXPECT_EQ(day["day"], savedDay) << "the saved day carried over";
    EXPECT_EQ(day["coins"].get<int>(), savedCoins + day["cash"].get<int>() + day["reward"].get<int>())
        << "the saved coins carried over";
    const std::optional<SaveData> final = LoadSave(ReadFile(data.path() / GDK_SaveSystem::kFileName));
    ASSERT_TRUE(final);
    EXPECT_EQ(final->Level, savedDay + 1);
    const MediaSurvey media = SurveyMedia(data.path(), served);
    EXPECT_TRUE(media.torn.empty()) << ::testing::PrintToString(media.torn);
    // The killed run's part files go when the cross-promotion next starts, which a short day may end before;
    // a run that ends normally must leave none of its own.
    for (const std::string& owner : media.owners)
        EXPECT_TRUE(ownersBefore.contains(owner)) << "a run that ends normally left part files (pid " << owner << ")";
    EXPECT_LE(media.owners.size(), 1u) << ::testing::PrintToString(media.owners);
    EXPECT_EQ(SaveTemps(Leftovers(data.path())), 0) << "nor temporary save files";

    const double wall = std::chrono::duration<double>(Clock::now() - testStart).count();
    std::cout << "crash safety: seed " << seed << ", " << kKills << " kills (" << kills[Aim::Random] << " random, "
              << kills[Aim::MidSave] << " at a save, " << kills[Aim::MidDownload] << " in downloads, "
              << kills[Aim::MediaLanding] << " as a media file landed), " << midSaveKills
              << " left a save temporary file, " << midDownloadKills << " left part files, " << reDownloaded
              << " runs downloaded media, " << aged << " files aged, " << written.size()
              << " distinct saves seen, reached day " << final->Level << ", " << wall << " s" << std::endl;
}

}  // namespace
