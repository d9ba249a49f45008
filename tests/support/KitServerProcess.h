#pragma once
// Runs `classday-kit-server` as a real child process for a test: a fresh scratch folder with a data folder
// inside it, the server on a free loopback port, and the server stopped and the folder removed at the end.
//
// The helpers that talk to the server (Request, SetFault, ...) use their own blocking libcurl handle and
// send paths exactly as given, so they neither depend on nor disturb the game's web client.
#include <sys/types.h>
#include <csignal>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testsupport {

class KitServerProcess {
public:
    struct Reply {
        long status = 0;  // 0 when no reply arrived
        std::string body;
        std::string error;
    };

    KitServerProcess();
    ~KitServerProcess();
    KitServerProcess(const KitServerProcess&) = delete;
    KitServerProcess& operator=(const KitServerProcess&) = delete;

    // Starts the server with "--port 0 --data <dataDir>" followed by `arguments` and waits (10 s at most)
    // for its "listening on" line. False, with the reason in startError(), when it did not come up.
    bool Start(const std::vector<std::string>& arguments = {});
    // Sends `signal`, waits up to 5 s, then kills. The exit code, 128 + signal when it died of a signal,
    // or -1 when it was not running.
    int Stop(int signal = SIGTERM);
    bool running() const { return pid_ > 0; }
    const std::string& startError() const { return startError_; }

    int port() const { return port_; }
    std::string baseUrl() const;
    // The scratch folder (removed at the end) and the served data folder inside it.
    const std::filesystem::path& scratchDir() const { return scratchDir_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    // Writes a file under the data folder, creating its folders.
    void WriteDataFile(const std::string& relative, std::string_view content) const;
    // Everything the server wrote to stdout after its listening line.
    std::string Output() const;

    Reply Request(const std::string& method, const std::string& target, const std::string& formBody = {},
                  double timeoutSeconds = 10.0) const;
    bool SetFault(const std::string& path, const std::string& spec) const;
    bool SetRegion(const std::string& region) const;
    bool Reset() const;  // no faults, empty log, the start-up region
    std::vector<std::string> RequestLogLines() const;

    // The server binary built with the tests; CLASSDAY_KIT_SERVER in the environment overrides it.
    static std::string ServerBinary();

private:
    void Drain();

    std::filesystem::path scratchDir_;
    std::filesystem::path dataDir_;
    pid_t pid_ = -1;
    int port_ = 0;
    int stdoutFd_ = -1;
    std::string startError_;
    std::thread drainer_;
    mutable std::mutex outputMutex_;
    std::string output_;
};

}  // namespace testsupport
