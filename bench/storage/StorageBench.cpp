// Costs of what the game does on every progress change: writing its save record (JSON text, then an atomic,
// fsynced replace) and setting a key-value entry (one fully synced SQLite commit). The files go to
// $CLASSDAY_BENCH_DIR when set, else the system's temporary folder; sync costs depend on that file system.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/gdk/SaveData.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/JsonHelpers.h"
#include "platform/storage/JsonTextGuard.h"
#include "platform/storage/KeyValueStore.h"

using namespace engine;

namespace {

using OrvikInteractive::RozoVuvOze::PlayerData;
using OrvikInteractive::RozoVuvOze::SaveData;

// The game's save record well into the game: ten players unlocked, a digest written.
SaveData PlayedSave() {
    SaveData save;
    save.MusicVolume = 0.8f;
    save.SFXVolume = 0.6f;
    save.Level = 12;
    save.Coins = 15320;
    save.RateCounter = 3;
    save.PlayersData = std::vector<PlayerData>(10, PlayerData(true));
    save.OrvikAdsConditionalCounter = 1;
    save.hashOfSaveData = std::string(64, 'a');
    return save;
}

class BenchFolder {
public:
    BenchFolder() {
        // An empty variable counts as unset.
        const char* base = std::getenv("CLASSDAY_BENCH_DIR");
        std::string pattern = ((base && *base) ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) /
                              "classday-bench-XXXXXX";
        // mkdtemp replaces the XXXXXX in place, which is why it gets the string's own writable
        // buffer.
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchFolder() {
        // The error_code overload reports failure without throwing a filesystem error out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string operator/(const char* name) const { return (std::filesystem::path(path_) / name).string(); }

private:
    std::string path_;
};

void BM_SaveRecordToPrettyText(benchmark::State& state) {
    const SaveData save = PlayedSave();
    for (auto _ : state) benchmark::DoNotOptimize(JsonHelpers::PrettyPrint(JsonHelpers::ToJson(save)));
}
BENCHMARK(BM_SaveRecordToPrettyText);

void BM_SaveRecordParseWithOverwrite(benchmark::State& state) {
    std::string text = JsonHelpers::PrettyPrint(JsonHelpers::ToJson(PlayedSave()));
    for (auto _ : state) {
        SaveData save = PlayedSave();
        benchmark::DoNotOptimize(JsonHelpers::ParseWithOverwrite(text, save));
    }
}
BENCHMARK(BM_SaveRecordParseWithOverwrite);

// The look over outside text that every parse now starts with, on its own.
void BM_SaveRecordGuardScan(benchmark::State& state) {
    std::string text = JsonHelpers::PrettyPrint(JsonHelpers::ToJson(PlayedSave()));
    for (auto _ : state) benchmark::DoNotOptimize(JsonTextGuard::Scan(text));
}
BENCHMARK(BM_SaveRecordGuardScan);

void BM_AtomicWriteSaveFile(benchmark::State& state) {
    BenchFolder folder;
    std::string path = folder / "SavedGame.json";
    std::string text = JsonHelpers::PrettyPrint(JsonHelpers::ToJson(PlayedSave()));
    for (auto _ : state) benchmark::DoNotOptimize(AtomicFile::Write(path, text));
    state.SetLabel(std::to_string(text.size()) + " bytes");
}
BENCHMARK(BM_AtomicWriteSaveFile)->Unit(benchmark::kMicrosecond);

void BM_KeyValueSetInt(benchmark::State& state) {
    BenchFolder folder;
    // Declared after the folder, so it is destroyed first and the database is gone from use before
    // its files are removed.
    KeyValueStore store(folder / "prefs.sqlite");
    int value = 0;
    // Incrementing first stores 1, 2, 3 and so on, so no pass writes the value that is already
    // there.
    for (auto _ : state) benchmark::DoNotOptimize(store.SetInt("ConsentGiven", ++value));
}
BENCHMARK(BM_KeyValueSetInt)->Unit(benchmark::kMicrosecond);

void BM_KeyValueGetInt(benchmark::State& state) {
    BenchFolder folder;
    KeyValueStore store(folder / "prefs.sqlite");
    // Stored beforehand so that the reads look up an existing key, not the -1 default.
    store.SetInt("ConsentGiven", 1);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("ConsentGiven", -1));
}
BENCHMARK(BM_KeyValueGetInt);

}  // namespace
