/*
 * Logs each address and appends it to a mutex-guarded list; opened() returns a copy, so later
 * opens or a Clear() leave a caller's snapshot unchanged.
 */
#include "platform/app/RecordingUrlOpener.h"

#include "platform/engine/Log.h"

namespace engine {

bool RecordingUrlOpener::Open(const std::string& url) {
    Log::Info("Application: open " + url + " (recorded, not opened)");
    std::lock_guard lock(mutex_);
    opened_.push_back(url);
    return true;
}

std::vector<std::string> RecordingUrlOpener::opened() const {
    std::lock_guard lock(mutex_);
    return opened_;
}

void RecordingUrlOpener::Clear() {
    std::lock_guard lock(mutex_);
    opened_.clear();
}

}  // namespace engine
