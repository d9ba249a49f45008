/*
 * Keeps string settings in one process-wide map behind a mutex. The typed reads go through Get,
 * which copies the value out under the lock, so parsing and warnings run after it is released. A
 * missing or malformed value yields the caller's fallback, and only the malformed one logs a
 * warning.
 */
#include "platform/engine/Settings.h"

#include <cstdlib>
#include <mutex>

#include "platform/engine/Log.h"

namespace engine {

namespace {
std::mutex& Mutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, std::string>& Values() {
    static std::map<std::string, std::string> v;
    return v;
}
}  // namespace

void Settings::Set(const std::string& key, const std::string& value) {
    // The mutex is not recursive, so code already holding it must not call Set or Get.
    std::lock_guard lock(Mutex());
    Values()[key] = value;
}

bool Settings::SetFromAssignment(const std::string& assignment) {
    auto eq = assignment.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    // Splits at the first '=' only: "a=b=c" stores "b=c" under "a", and "a=" stores an empty
    // string.
    Set(assignment.substr(0, eq), assignment.substr(eq + 1));
    return true;
}

bool Settings::Has(const std::string& key) {
    return Get(key).has_value();
}

std::optional<std::string> Settings::Get(const std::string& key) {
    std::lock_guard lock(Mutex());
    auto it = Values().find(key);
    if (it == Values().end()) return std::nullopt;
    return it->second;
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) {
    return Get(key).value_or(fallback);
}

int Settings::GetInt(const std::string& key, int fallback) {
    auto v = Get(key);
    if (!v) return fallback;
    char* end = nullptr;
    long n = std::strtol(v->c_str(), &end, 10);
    // The whole text must be consumed: "12x" stops at the x and an empty string never moves end,
    // so both give the fallback.
    if (end == v->c_str() || *end != '\0') {
        Log::Warning("setting " + key + " is not an integer: " + *v);
        return fallback;
    }
    return static_cast<int>(n);
}

float Settings::GetFloat(const std::string& key, float fallback) {
    auto v = Get(key);
    if (!v) return fallback;
    char* end = nullptr;
    float f = std::strtof(v->c_str(), &end);
    if (end == v->c_str() || *end != '\0') {
        Log::Warning("setting " + key + " is not a number: " + *v);
        return fallback;
    }
    return f;
}

bool Settings::GetBool(const std::string& key, bool fallback) {
    auto v = Get(key);
    if (!v) return fallback;
    // The match is exact and case-sensitive, so "True" warns and gives the fallback.
    if (*v == "1" || *v == "true" || *v == "yes" || *v == "on") return true;
    if (*v == "0" || *v == "false" || *v == "no" || *v == "off") return false;
    Log::Warning("setting " + key + " is not a boolean: " + *v);
    return fallback;
}

void Settings::Clear() {
    std::lock_guard lock(Mutex());
    Values().clear();
}

std::map<std::string, std::string> Settings::All() {
    std::lock_guard lock(Mutex());
    // Returns a copy made under the lock, so callers can iterate it while others change settings.
    return Values();
}

}  // namespace engine
