/*
 * Starts a helper program for each address and remembers its process id, so that its exit can be
 * collected later without blocking. Open first drops the children that have finished, then turns a
 * store link into its web form, spawns the program and records the new id. The mutex guards only
 * the list of ids; the spawn itself runs outside it.
 */
#include "platform/app/SystemUrlOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/engine/Log.h"

extern char** environ;

namespace engine {

SystemUrlOpener::SystemUrlOpener(std::string program) : program_(std::move(program)) {}

SystemUrlOpener::~SystemUrlOpener() {
    ReapFinished();
}

size_t SystemUrlOpener::ReapFinished() {
    std::lock_guard lock(mutex_);
    auto finished = [this](pid_t pid) {
        int status = 0;
        pid_t result = ::waitpid(pid, &status, WNOHANG);
        if (result == 0) return false;  // still running
        if (result < 0) return true;    // not ours any more (someone else reaped it)
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
            Log::Warning("Application: " + program_ + " exited with status " + std::to_string(WEXITSTATUS(status)));
        else if (WIFSIGNALED(status))
            Log::Warning("Application: " + program_ + " was ended by signal " + std::to_string(WTERMSIG(status)));
        return true;
    };
    // The predicate runs once per id, so each exit is logged once. A collected id must leave the
    // list, because the system may give the same number to another process.
    children_.erase(std::remove_if(children_.begin(), children_.end(), finished), children_.end());
    return children_.size();
}

std::string SystemUrlOpener::DesktopAddress(const std::string& url) {
    // The stores' own web forms of their app links.
    static constexpr std::pair<std::string_view, std::string_view> kStores[] = {
        {"market://details?", "https://play.google.com/store/apps/details?"},
        {"market://search?", "https://play.google.com/store/search?"},
        {"amzn://apps/android?", "https://www.amazon.com/gp/mas/dl/android?"},
    };
    // Only a match at position 0 counts. The prefix is swapped up to and including its question
    // mark, so a query such as id=abc is carried over unchanged.
    for (const auto& [phone, web] : kStores)
        if (url.rfind(phone, 0) == 0) return std::string(web) + url.substr(phone.size());
    return url;
}

bool SystemUrlOpener::Open(const std::string& phoneOrWebUrl) {
    ReapFinished();
    const std::string url = DesktopAddress(phoneOrWebUrl);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // The handler must not read the game's input, and must start with the signal state of a fresh process
    // (the game may block signals or ignore SIGPIPE for its network code).
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    sigset_t none;
    sigset_t defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    // An ignored signal stays ignored across exec, so clearing the mask alone would not restore
    // SIGPIPE.
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Without these flags the mask and the default set above would have no effect.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // argv wants writable characters, hence local copies that live until the spawn has returned.
    std::string program = program_;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The program is looked up in PATH. The error number is the return value, not errno.
    int error = ::posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        Log::Error("Application: cannot start " + program_ + " to open " + url + ": " + std::strerror(error));
        return false;
    }
    std::lock_guard lock(mutex_);
    children_.push_back(pid);
    return true;
}

}  // namespace engine
