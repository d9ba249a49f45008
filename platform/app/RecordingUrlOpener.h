#pragma once
// Keeps the addresses it is asked to open instead of opening them. It is the opener Application starts with,
// so tests, headless runs and the autoplay bot never start a browser; the windowed app installs
// SystemUrlOpener at start-up.
#include <mutex>
#include <string>
#include <vector>

#include "platform/app/UrlOpener.h"

namespace engine {

class RecordingUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url) override;
    std::vector<std::string> opened() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::string> opened_;
};

}  // namespace engine
