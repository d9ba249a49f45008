// The kit's two heavier one-off jobs. A save is compared with the plain way of putting the same bytes on
// disk (write, flush, fsync, rename), so the figure shows what the digest, the pretty JSON and the
// directory sync add. The cross-promotion catalogue is built from replies of 1,000, 10,000 and 100,000
// games: both replies parsed and checked, then indexed. Each game has two promotion texts and ten media
// records while the lists stay within the kit's cap of 100,000 records a list; the 100,000 games then have one
// of each (an icon).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "kit/crosspromo/CrossPromoURL.h"
#include "kit/crosspromo/OrvikAds.h"
#include "kit/crosspromo/PromoText.h"
#include "kit/gdk/GDK_SaveSystem.h"
#include "kit/gdk/SaveData.h"
#include "kit/mediation/Tandrel.h"
#include "platform/engine/GameObject.h"
#include "tests/support/SceneHarness.h"
#include "tests/support/ScratchDataFolder.h"

namespace {

using OrvikInteractive::OrvikAds::CrossPromoURL;
using OrvikInteractive::OrvikAds::OrvikAds;
using OrvikInteractive::RozoVuvOze::GDK_SaveSystem;
using OrvikInteractive::RozoVuvOze::PlayerData;
using OrvikInteractive::RozoVuvOze::SaveData;

std::shared_ptr<SaveData> PlayedRecord() {
    auto record = std::make_shared<SaveData>();
    record->Level = 12;
    record->SubLevel = 3;
    record->PlayersData.resize(3);
    record->PlayersData[0].isUnlocked = true;
    return record;
}

void BM_SaveProgress(benchmark::State& state) {
    testsupport::ScratchDataFolder data{"classday-bench"};
    testsupport::SceneHarness h;
    SaveData::SetInstance(PlayedRecord());
    for (auto _ : state)
        if (!GDK_SaveSystem::SaveProgress()) state.SkipWithError("save failed");
    SaveData::SetInstance(nullptr);
}
BENCHMARK(BM_SaveProgress)->Unit(benchmark::kMicrosecond);

// The same bytes the save writes, written the plain way.
// With state.range(0) set, the directory is synced after the rename too, as the save does to make the
// rename itself durable: the like-for-like comparison.
void BM_PlainWriteFlushRename(benchmark::State& state) {
    testsupport::ScratchDataFolder data{"classday-bench"};
    testsupport::SceneHarness h;
    SaveData::SetInstance(PlayedRecord());
    if (!GDK_SaveSystem::SaveProgress()) state.SkipWithError("save failed");
    std::string bytes;
    {
        std::ifstream in(GDK_SaveSystem::GetSavePath(), std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        bytes = all.str();
    }
    const std::string path = data.path() + "/plain.json", temp = path + ".tmp";
    for (auto _ : state) {
        std::FILE* f = std::fopen(temp.c_str(), "wb");
        if (!f) {
            state.SkipWithError("open failed");
            break;
        }
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fflush(f);
        ::fsync(::fileno(f));
        std::fclose(f);
        std::rename(temp.c_str(), path.c_str());
        if (state.range(0) != 0) {
            const int dir = ::open(data.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dir >= 0) {
                ::fsync(dir);
                ::close(dir);
            }
        }
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    SaveData::SetInstance(nullptr);
}
BENCHMARK(BM_PlainWriteFlushRename)->ArgName("dirsync")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

constexpr int kGames = 1000;  // the replies of the parts measured alone
constexpr int kRecordsPerGame = 10;
constexpr int kMaxListRecords = 100000;  // the kit's cap on a reply list

int PerGame(int games, int most) {
    return std::clamp(kMaxListRecords / games, 1, most);
}

// Built by appending pieces: GCC 12 at -O3 reports a false -Wrestrict on chains of string temporaries.
std::string ProjectReply(int games = kGames) {
    std::string ids = "{\"Data\":[", texts = "{\"Data\":[";
    for (int g = 1; g <= games; ++g) {
        const std::string n = std::to_string(g);
        if (g > 1) {
            ids.append(",");
            texts.append(",");
        }
        ids.append("{\"Id\":").append(n).append("}");
        texts.append("{\"Project\":").append(n).append(",\"PromoMessage\":\"Play game ").append(n).append(" now\"}");
        if (PerGame(games, 2) < 2) continue;
        texts.append(",{\"Project\":")
            .append(n)
            .append(",\"PromoMessage\":\"Game ")
            .append(n)
            .append(" is free today\"}");
    }
    return ids.append("]}\n").append(texts).append("]}");
}

std::string AdFilesReply(int games = kGames) {
    // Per game: an icon, five interstitial images, two videos and two interstitial videos.
    static const int kTypes[kRecordsPerGame] = {1, 2, 2, 2, 2, 2, 4, 4, 7, 7};
    static const char* kExt[kRecordsPerGame] = {"png", "jpg", "jpg", "jpg", "jpg", "jpg", "mp4", "mp4", "mp4", "mp4"};
    std::string out = "{\"Data\":[";
    const int records = PerGame(games, kRecordsPerGame);
    for (int g = 1; g <= games; ++g) {
        const std::string n = std::to_string(g);
        for (int r = 0; r < records; ++r) {
            if (g > 1 || r > 0) out.append(",");
            out.append("{\"Name\":\"Game ").append(n).append("\",\"Project\":").append(n);
            out.append(",\"AdType\":").append(std::to_string(kTypes[r]));
            out.append(",\"FileLink\":\"")
                .append(n)
                .append("/file")
                .append(std::to_string(r))
                .append(".")
                .append(kExt[r]);
            out.append("\",\"DownloadLink\":\"market://details?id=com.example.game").append(n).append("\"}");
        }
    }
    return out.append("]}");
}

// The cross-promotion component on its host, as the game sets it up, for the catalogue to be built into.
OrvikAds* AddCatalogueHost(testsupport::SceneHarness& h) {
    OrvikAds* ads = nullptr;
    h.Build([&] {
        engine::GameObject* host = engine::GameObject::Create("Tandrel");
        host->AddComponent<OrvikInteractive::Tandrel::Tandrel>();
        ads = host->AddComponent<OrvikAds>();
    });
    return ads;
}

void BM_CrossPromoCatalogue(benchmark::State& state) {
    testsupport::ScratchDataFolder data{"classday-bench"};
    testsupport::SceneHarness h;
    OrvikAds* ads = AddCatalogueHost(h);
    const int games = static_cast<int>(state.range(0));
    const std::string projects = ProjectReply(games), files = AdFilesReply(games);
    for (auto _ : state) {
        auto list = OrvikAds::ParseProjectList(projects);
        auto records = OrvikAds::ParseAdFiles(files);
        if (!list || !records) {
            state.SkipWithError("reply rejected");
            break;
        }
        ads->BuildCatalogue(list->projectIds, list->promoTexts, *records);
        benchmark::DoNotOptimize(ads->adData.data());
    }
    state.counters["games"] = static_cast<double>(ads->adData.size());
    state.counters["reply_bytes"] = static_cast<double>(projects.size() + files.size());
}
BENCHMARK(BM_CrossPromoCatalogue)->ArgName("games")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The ad-file reply alone (the larger of the two), read and checked: what the JSON reading costs.
void BM_CrossPromoAdFileReply_10000Records(benchmark::State& state) {
    testsupport::SceneHarness h;
    const std::string files = AdFilesReply();
    for (auto _ : state) {
        auto records = OrvikAds::ParseAdFiles(files);
        if (!records) {
            state.SkipWithError("reply rejected");
            break;
        }
        benchmark::DoNotOptimize(records->data());
    }
    state.counters["reply_bytes"] = static_cast<double>(files.size());
}
BENCHMARK(BM_CrossPromoAdFileReply_10000Records)->Unit(benchmark::kMillisecond);

// The indexing step alone, from replies parsed once: what is left once the JSON reading is taken out.
void BM_CrossPromoIndexOnly_1000Games_10000Records(benchmark::State& state) {
    testsupport::ScratchDataFolder data{"classday-bench"};
    testsupport::SceneHarness h;
    OrvikAds* ads = AddCatalogueHost(h);
    const auto list = OrvikAds::ParseProjectList(ProjectReply());
    const auto records = OrvikAds::ParseAdFiles(AdFilesReply());
    if (!list || !records) {
        state.SkipWithError("reply rejected");
        return;
    }
    for (auto _ : state) {
        ads->BuildCatalogue(list->projectIds, list->promoTexts, *records);
        benchmark::DoNotOptimize(ads->adData.data());
    }
    state.counters["games"] = static_cast<double>(ads->adData.size());
}
BENCHMARK(BM_CrossPromoIndexOnly_1000Games_10000Records)->Unit(benchmark::kMillisecond);

}  // namespace
