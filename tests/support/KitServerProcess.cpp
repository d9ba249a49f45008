/*
 * Runs the kit server as a child process and talks to it over loopback HTTP. Start() spawns it
 * with its stdout on a pipe, reads the port from the first line, then hands the pipe to a thread
 * that gathers the remaining output under a mutex. Stop() ends the child, joins that thread and
 * closes the pipe, in that order, after which Start() can be called again. The control helpers all
 * go through Request() and depend on the port found at start-up.
 */
#include "tests/support/KitServerProcess.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

namespace testsupport {

namespace {
constexpr std::string_view kListening = "listening on http://127.0.0.1:";

// Percent-encodes every byte outside the unreserved set: "/slow.txt" becomes "%2Fslow.txt", since
// '/' is 0x2F and its two halves index kHex. The loop variable is unsigned because a negative char
// would be invalid for isalnum and would index outside the table.
std::string FormEscape(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// libcurl may deliver a body in several pieces, so each is appended. Returning any count other
// than the one offered would make libcurl abort the transfer.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}
}  // namespace

// An override that is set but empty counts as not set.
std::string KitServerProcess::ServerBinary() {
    if (const char* overridePath = std::getenv("CLASSDAY_KIT_SERVER"); overridePath && *overridePath)
        return overridePath;
    return CLASSDAY_KIT_SERVER_PATH;
}

KitServerProcess::KitServerProcess() {
    std::string pattern = (std::filesystem::temp_directory_path() / "classday-kit-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so `pattern` holds the real folder name
    // afterwards. On failure both paths stay empty, which Start() reports as "no scratch folder".
    if (mkdtemp(pattern.data())) {
        scratchDir_ = pattern;
        dataDir_ = scratchDir_ / "data";
        std::filesystem::create_directories(dataDir_);
    }
}

KitServerProcess::~KitServerProcess() {
    // The server goes first because it may still be using the folder. The error code overload
    // keeps a failed removal from throwing out of the destructor.
    Stop();
    std::error_code ignored;
    if (!scratchDir_.empty()) std::filesystem::remove_all(scratchDir_, ignored);
}

bool KitServerProcess::Start(const std::vector<std::string>& arguments) {
    startError_.clear();
    if (running()) {
        startError_ = "already running";
        return false;
    }
    if (dataDir_.empty()) {
        startError_ = "no scratch folder";
        return false;
    }
    int fds[2];
    // Close-on-exec keeps both original pipe ends out of the child. The copy that dup2 places on
    // its stdout does not inherit the flag, so that is the one write end the child keeps.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        startError_ = "pipe failed";
        return false;
    }
    const std::string binary = ServerBinary();
    std::vector<std::string> args = {binary, "--port", "0", "--data", dataDir_.string()};
    args.insert(args.end(), arguments.begin(), arguments.end());
    // These pointers refer into the strings of `args`, so `args` must not change or go away before
    // the spawn. The null entry ends the list.
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    // The child starts with no blocked signals and default handlers, whatever this process has set.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int sig : {SIGTERM, SIGINT, SIGPIPE}) sigaddset(&defaults, sig);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const int spawned = posix_spawn(&pid_, binary.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The parent has to drop its write end, or reads would not reach end of file when the server
    // exits and Drain() would block forever.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        // A failed spawn may leave the pid unspecified, and running() and Stop() both rely on a
        // non-positive value meaning no child.
        pid_ = -1;
        startError_ = "cannot start " + binary;
        return false;
    }
    stdoutFd_ = fds[0];

    // Read the first line byte by byte so nothing after it is consumed here.
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (true) {
        // The time left is worked out again for each byte, so the 10 s limit covers the whole line
        // and a slow trickle of output cannot extend it.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd waitFor{stdoutFd_, POLLIN, 0};
        if (left.count() <= 0 || poll(&waitFor, 1, static_cast<int>(left.count())) <= 0) {
            startError_ = "no listening line within 10 s";
            break;
        }
        char c = 0;
        if (read(stdoutFd_, &c, 1) != 1) {
            startError_ = "the server exited before listening (output: \"" + line + "\")";
            break;
        }
        if (c == '\n') break;
        line += c;
    }
    if (startError_.empty()) {
        if (!line.starts_with(kListening)) {
            startError_ = "unexpected first line \"" + line + "\"";
        } else {
            port_ = std::atoi(line.c_str() + kListening.size());
            if (port_ <= 0) startError_ = "no port in \"" + line + "\"";
        }
    }
    // Started after the first line is read, so the pipe has one reader at a time, and started on
    // failure too, so Stop() can clean up the same way in both cases. Continuous reading also
    // keeps the server from blocking on a full pipe.
    drainer_ = std::thread([this] { Drain(); });
    if (!startError_.empty()) {
        Stop(SIGKILL);
        return false;
    }
    return true;
}

void KitServerProcess::Drain() {
    char buffer[4096];
    while (true) {
        // The blocking read happens outside the lock, so Output() can be called while the server
        // is silent. Zero means the write end has closed.
        const ssize_t count = read(stdoutFd_, buffer, sizeof buffer);
        if (count <= 0) break;
        std::lock_guard lock(outputMutex_);
        output_.append(buffer, static_cast<std::size_t>(count));
    }
}

int KitServerProcess::Stop(int signal) {
    if (pid_ <= 0) return -1;
    kill(pid_, signal);
    int status = 0;
    pid_t done = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Polling with WNOHANG lets the wait have a deadline. waitpid also reaps the child, so no
    // zombie remains.
    while ((done = waitpid(pid_, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (done == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
    }
    pid_ = -1;
    port_ = 0;
    // The join comes before the close because the thread is still reading this descriptor, whose
    // number could be reused once closed. It returns when the server's exit brings end of file.
    if (drainer_.joinable()) drainer_.join();
    close(stdoutFd_);
    stdoutFd_ = -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // Follows the shell convention: death by SIGKILL, signal 9, gives 137.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

std::string KitServerProcess::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void KitServerProcess::WriteDataFile(const std::string& relative, std::string_view content) const {
    const std::filesystem::path file = dataDir_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::string KitServerProcess::Output() const {
    std::lock_guard lock(outputMutex_);
    return output_;
}

KitServerProcess::Reply KitServerProcess::Request(const std::string& method, const std::string& target,
                                                  const std::string& formBody, double timeoutSeconds) const {
    // The static initialiser runs once, on the first request, even if several threads arrive
    // together.
    static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Reply reply;
    CURL* easy = curlReady ? curl_easy_init() : nullptr;
    if (!easy) {
        reply.error = "no curl handle";
        return reply;
    }
    const std::string url = baseUrl() + target;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // Stops libcurl from collapsing "/../" and "/./", so the server receives such paths untouched.
    curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000));
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &reply.body);
    if (method == "POST") {
        // libcurl does not copy the POST data, so `formBody` must outlive the transfer, which it
        // does as the caller's argument. The explicit size lets the body contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(formBody.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, formBody.c_str());
    } else if (method != "GET") {
        // Replaces just the method word in the request; `formBody` is not sent for these methods.
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    const CURLcode code = curl_easy_perform(easy);
    // An HTTP error such as 404 still counts as a completed transfer, so it shows up in `status`
    // with `error` empty. A transport failure leaves `status` at 0.
    if (code == CURLE_OK) {
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &reply.status);
    } else {
        reply.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    }
    curl_easy_cleanup(easy);
    return reply;
}

bool KitServerProcess::SetFault(const std::string& path, const std::string& spec) const {
    // Both values are escaped so that '&' or '=' inside them cannot split the form: a latency of
    // 3000 on /slow.txt sends "path=%2Fslow.txt&fault=latency%3A3000". With no reply the status is
    // 0, so the result is false.
    return Request("POST", "/__control/fault", "path=" + FormEscape(path) + "&fault=" + FormEscape(spec)).status == 200;
}

bool KitServerProcess::SetRegion(const std::string& region) const {
    return Request("POST", "/__control/region", "region=" + FormEscape(region)).status == 200;
}

bool KitServerProcess::Reset() const {
    return Request("POST", "/__control/reset").status == 200;
}

std::vector<std::string> KitServerProcess::RequestLogLines() const {
    std::vector<std::string> lines;
    // A request that fails has an empty body, so callers get an empty list, just as they would for
    // an empty log.
    std::istringstream in(Request("GET", "/__control/requests").body);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

}  // namespace testsupport
