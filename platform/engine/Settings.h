#pragma once
// Named run-time settings (string values with typed reads). Defaults live next to the code that reads them;
// the command line (`--set key=value`) and tests override them, e.g. the kit server's base address.
#include <map>
#include <optional>
#include <string>

namespace engine {

class Settings {
public:
    static void Set(const std::string& key, const std::string& value);
    // Parses "key=value"; false (and nothing set) when there is no '=' or the key is empty.
    static bool SetFromAssignment(const std::string& assignment);
    static bool Has(const std::string& key);
    static std::optional<std::string> Get(const std::string& key);
    static std::string GetString(const std::string& key, const std::string& fallback);
    static int GetInt(const std::string& key, int fallback);
    static float GetFloat(const std::string& key, float fallback);
    static bool GetBool(const std::string& key, bool fallback);
    static void Clear();
    static std::map<std::string, std::string> All();
};

}  // namespace engine
