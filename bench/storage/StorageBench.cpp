// Costs of what the game does on every progress change: writing the save file (JSON text, then an atomic,
// fsynced replace) and setting a key-value entry (one fully synced SQLite commit). The files go to
// $CLASSDAY_BENCH_DIR when set, else the system's temporary folder; sync costs depend on that file system.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage/AtomicFile.h"
#include "platform/storage/JsonHelpers.h"
#include "platform/storage/JsonTextGuard.h"
#include "platform/storage/KeyValueStore.h"

using namespace engine;

namespace {

struct PlayerData {
    bool isUnlocked = false;
    template <class V>
    void Visit(V& v) {
        v("isUnlocked", isUnlocked);
    }
};

struct SaveData {
    float MusicVolume = 0.8f;
    float SFXVolume = 0.6f;
    int Level = 12;
    int SubLevel = 0;
    int Coins = 15320;
    int RateCounter = 3;
    std::vector<PlayerData> PlayersData = std::vector<PlayerData>(10, PlayerData{true});
    int OrvikAdsCounter = 0;
    int OrvikAdsConditionalCounter = 1;
    std::string hashOfSaveData = std::string(64, 'a');
    template <class V>
    void Visit(V& v) {
        v("MusicVolume", MusicVolume);
        v("SFXVolume", SFXVolume);
        v("Level", Level);
        v("SubLevel", SubLevel);
        v("Coins", Coins);
        v("RateCounter", RateCounter);
        v("PlayersData", PlayersData);
        v("OrvikAdsCounter", OrvikAdsCounter);
        v("OrvikAdsConditionalCounter", OrvikAdsConditionalCounter);
        v("hashOfSaveData", hashOfSaveData);
    }
};

class BenchFolder {
public:
    BenchFolder() {
        const char* base = std::getenv("CLASSDAY_BENCH_DIR");
        std::string pattern = ((base && *base) ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) /
                              "classday-bench-XXXXXX";
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string operator/(const char* name) const { return (std::filesystem::path(path_) / name).string(); }

private:
    std::string path_;
};

void BM_SaveRecordToPrettyText(benchmark::State& state) {
    SaveData save;
    for (auto _ : state) benchmark::DoNotOptimize(JsonHelpers::PrettyPrint(JsonHelpers::ToJson(save)));
}
BENCHMARK(BM_SaveRecordToPrettyText);

void BM_SaveRecordParseWithOverwrite(benchmark::State& state) {
    std::string text = JsonHelpers::PrettyPrint(JsonHelpers::ToJson(SaveData{}));
    for (auto _ : state) {
        SaveData save;
        benchmark::DoNotOptimize(JsonHelpers::ParseWithOverwrite(text, save));
    }
}
BENCHMARK(BM_SaveRecordParseWithOverwrite);

// The look over outside text that every parse now starts with, on its own.
void BM_SaveRecordGuardScan(benchmark::State& state) {
    std::string text = JsonHelpers::PrettyPrint(JsonHelpers::ToJson(SaveData{}));
    for (auto _ : state) benchmark::DoNotOptimize(JsonTextGuard::Scan(text));
}
BENCHMARK(BM_SaveRecordGuardScan);

void BM_AtomicWriteSaveFile(benchmark::State& state) {
    BenchFolder folder;
    std::string path = folder / "SavedGame.json";
    std::string text = JsonHelpers::PrettyPrint(JsonHelpers::ToJson(SaveData{}));
    for (auto _ : state) benchmark::DoNotOptimize(AtomicFile::Write(path, text));
    state.SetLabel(std::to_string(text.size()) + " bytes");
}
BENCHMARK(BM_AtomicWriteSaveFile)->Unit(benchmark::kMicrosecond);

void BM_KeyValueSetInt(benchmark::State& state) {
    BenchFolder folder;
    KeyValueStore store(folder / "prefs.sqlite");
    int value = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store.SetInt("ConsentGiven", ++value));
}
BENCHMARK(BM_KeyValueSetInt)->Unit(benchmark::kMicrosecond);

void BM_KeyValueGetInt(benchmark::State& state) {
    BenchFolder folder;
    KeyValueStore store(folder / "prefs.sqlite");
    store.SetInt("ConsentGiven", 1);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("ConsentGiven", -1));
}
BENCHMARK(BM_KeyValueGetInt);

}  // namespace
