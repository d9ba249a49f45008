#pragma once
// KeyValueStore keeps small named settings (the consent decision, menu toggles) in one SQLite file, with the
// behaviour of the key-value store the kit was written against: integer, float and string values; each key
// has the type it was last set with, and reading it as another type gives the caller's default; unknown keys
// give the default too.
//
// Every Set/Delete is its own committed transaction (write-ahead log, full sync), so a value survives a crash
// the moment the call returns; Save() exists for callers written against a store that buffers, and does
// nothing. Values are 32-bit ints and floats as the callers use them; strings may hold any bytes.
//
// Failures are logged, never thrown. A file that is not a database is moved aside (to "<file>.corrupt-N")
// and a fresh one created, so the old bytes stay on disk for inspection and the game keeps working. If no
// file can be opened at all, the store keeps values in memory for this run and says so in the log;
// isPersistent() tells the two apart. Calls are serialised by a mutex, so any thread may use the store.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace engine {

class KeyValueStore {
public:
    explicit KeyValueStore(std::string path);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    const std::string& path() const { return path_; }
    bool isPersistent() const;

    bool HasKey(std::string_view key);
    int GetInt(std::string_view key, int defaultValue = 0);
    float GetFloat(std::string_view key, float defaultValue = 0.0f);
    std::string GetString(std::string_view key, std::string_view defaultValue = {});

    // False (and a log line) when the value could not be stored.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    void Save() {}

private:
    struct Impl;
    std::string path_;
    std::mutex mutex_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
