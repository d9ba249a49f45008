#pragma once
// PlayerPrefs is the process-wide key-value store that kit code reaches by name
// (PlayerPrefs::GetInt("ConsentGiven", -1)). It opens DataFolder's "prefs.sqlite" on first use and keeps it
// open; Reset() closes it so the next call opens the store of whatever data folder is current (tests point
// each case at a fresh folder). Semantics are those of KeyValueStore.
#include <string>
#include <string_view>

namespace engine {

class KeyValueStore;

class PlayerPrefs {
public:
    static constexpr const char* kFileName = "prefs.sqlite";

    static bool HasKey(std::string_view key);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool SetInt(std::string_view key, int value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();
    static void Save();

    static void Reset();
};

}  // namespace engine
