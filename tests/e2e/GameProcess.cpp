/*
 * Runs a program as a child process with stdin on /dev/null and its two output streams in scratch
 * files. The constructor spawns it, Wait polls until it ends or the deadline passes and then reads
 * the files back, and the destructor kills a child nobody collected before deleting the folder.
 * They share pid_, which is above zero only while a child is still to be reaped.
 */
#include "tests/e2e/GameProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/support/Files.h"

extern char** environ;

namespace e2e {

namespace {

// Keeps the end of the text: a limit of 2 turns "abcdef" into "...ef", so a cut result is three
// characters longer than the limit.
std::string Tail(const std::string& text, size_t chars) {
    return text.size() <= chars ? text : "..." + text.substr(text.size() - chars);
}

}  // namespace

std::string GameProcess::GameBinary() {
    if (const char* env = std::getenv("CLASSDAY_GAME")) return env;
    return CLASSDAY_GAME_PATH;
}

std::string GameProcess::Result::Describe() const {
    std::string s = timedOut ? "timed out" : "exit status " + std::to_string(exitCode);
    s += "\n--- stdout ---\n" + Tail(out, 3000) + "\n--- stderr ---\n" + Tail(err, 6000);
    return s;
}

GameProcess::GameProcess(const std::vector<std::string>& arguments) {
    std::string pattern = (std::filesystem::temp_directory_path() / "classday-game-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        startError_ = "no scratch folder";
        return;
    }
    scratch_ = pattern;
    const std::string binary = GameBinary();
    std::vector<std::string> args = {binary};
    args.insert(args.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of args, so args must stay alive and unchanged until
    // the spawn. The null entry marks the end of the list.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (scratch_ / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (scratch_ / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The error comes back as the return value, and pid_ may then hold anything, hence the reset
    // to -1.
    if (posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
        pid_ = -1;
        startError_ = "cannot start " + binary;
    }
    posix_spawn_file_actions_destroy(&actions);
}

GameProcess::~GameProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    if (!scratch_.empty()) std::filesystem::remove_all(scratch_, ignored);
}

GameProcess::Result GameProcess::Wait(double timeoutSeconds) {
    Result r;
    if (pid_ <= 0) {
        r.err = startError_;
        return r;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    int status = 0;
    while (true) {
        // WNOHANG makes this return 0 while the child runs. Asking before the deadline check lets
        // a child that has already ended count as finished, even if the time is up.
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            r.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Once reaped, the number may be given to another process, so forgetting it keeps Signal and
    // the destructor from hitting a stranger.
    pid_ = -1;
    if (!r.timedOut) r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = testsupport::ReadFile(scratch_ / "out");
    r.err = testsupport::ReadFile(scratch_ / "err");
    return r;
}

bool GameProcess::Signal(int signal) {
    return pid_ > 0 && kill(pid_, signal) == 0;
}

GameProcess::Result GameProcess::Run(const std::vector<std::string>& arguments, double timeoutSeconds) {
    GameProcess game(arguments);
    return game.Wait(timeoutSeconds);
}

}  // namespace e2e
