/*
 * Passes each static preference call on to one shared KeyValueStore, which the first call creates.
 * The mutex here guards just the pointer and is released before the store does its work, so the
 * calls themselves are serialised by the store's own mutex. After Reset() the next call builds a
 * new store from the path DataFolder gives at that moment.
 */
#include "platform/storage/PlayerPrefs.h"

#include <memory>
#include <mutex>

#include "platform/storage/DataFolder.h"
#include "platform/storage/KeyValueStore.h"

namespace engine {

namespace {

struct PrefsState {
    std::mutex mutex;
    std::shared_ptr<KeyValueStore> store;
};

PrefsState& State() {
    // A function-local static is initialised once, thread-safely, on first use, so calls made
    // during static initialisation find it ready.
    static PrefsState state;
    return state;
}

// A shared handle, so a Reset() on another thread cannot close the store under a running call.
std::shared_ptr<KeyValueStore> Store() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.store) state.store = std::make_shared<KeyValueStore>(DataFolder::PathFor(PlayerPrefs::kFileName));
    return state.store;
}

}  // namespace

bool PlayerPrefs::HasKey(std::string_view key) {
    return Store()->HasKey(key);
}
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Store()->GetInt(key, defaultValue);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Store()->GetFloat(key, defaultValue);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store()->GetString(key, defaultValue);
}
bool PlayerPrefs::SetInt(std::string_view key, int value) {
    return Store()->SetInt(key, value);
}
bool PlayerPrefs::SetFloat(std::string_view key, float value) {
    return Store()->SetFloat(key, value);
}
bool PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    return Store()->SetString(key, value);
}
bool PlayerPrefs::DeleteKey(std::string_view key) {
    return Store()->DeleteKey(key);
}
bool PlayerPrefs::DeleteAll() {
    return Store()->DeleteAll();
}
void PlayerPrefs::Save() {
    Store()->Save();
}

// Drops the handle held here. If another thread is inside a call, the old store closes when that
// call ends, which can be after Reset() has returned.
void PlayerPrefs::Reset() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.store.reset();
}

}  // namespace engine
