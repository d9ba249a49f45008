#pragma once
// Opens an address with the desktop's handler by starting `xdg-open URL` directly (posix_spawnp with an
// argument vector: no shell ever sees the address, so its characters mean nothing but themselves).
//
// The game never waits for the handler. Finished children are collected without blocking at the next
// Open, at ReapFinished() and when the opener is destroyed, and a non-zero exit status is logged then; a
// handler still running when the game exits is simply inherited by init.
#include <mutex>
#include <string>
#include <vector>

#include <sys/types.h>

#include "platform/app/UrlOpener.h"

namespace engine {

class SystemUrlOpener : public UrlOpener {
public:
    explicit SystemUrlOpener(std::string program = "xdg-open");
    ~SystemUrlOpener() override;

    // Opens `url`, or its web page where it names a phone's app store (DesktopAddress).
    bool Open(const std::string& url) override;

    // The web page of an app-store address a desktop has no handler for (market://, amzn://); any other
    // address as it is.
    static std::string DesktopAddress(const std::string& url);

    // Collects children that have exited; returns how many are still running.
    size_t ReapFinished();

private:
    std::string program_;
    std::mutex mutex_;
    std::vector<pid_t> children_;
};

}  // namespace engine
