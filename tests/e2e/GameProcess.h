#pragma once
// Runs the `classday` binary as a real child process for an end-to-end test: its output goes to files in a
// scratch folder, a run that outlives its time limit is killed (and says so), and the exit status comes
// back with everything it printed.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

class GameProcess {
public:
    struct Result {
        int exitCode = -1;  // 128 + signal when it died of one; -1 when it could not start or timed out
        bool timedOut = false;
        std::string out;
        std::string err;
        std::string Describe() const;  // for failure messages: the status and the tail of both streams
    };

    // Starts the game with `arguments` and waits at most `timeoutSeconds`.
    static Result Run(const std::vector<std::string>& arguments, double timeoutSeconds);
    // Starts it without waiting; Wait() collects it.
    explicit GameProcess(const std::vector<std::string>& arguments);
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;
    Result Wait(double timeoutSeconds);
    // Sends `signal` to the running game (SIGKILL for a crash at an arbitrary moment); Wait() then collects
    // it. False when it is not running.
    bool Signal(int signal);

    // The game binary built with the tests; CLASSDAY_GAME in the environment overrides it.
    static std::string GameBinary();

private:
    std::filesystem::path scratch_;
    pid_t pid_ = -1;
    std::string startError_;
};

}  // namespace e2e
