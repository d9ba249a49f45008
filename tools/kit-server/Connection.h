#pragma once
// One accepted client connection: its socket, the bytes read ahead of the request being parsed, and the
// times its limits count from. Closing the socket is the destructor's job, so a connection dropped on any
// path is closed exactly once.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

namespace kitserver {

struct Connection {
    using Clock = std::chrono::steady_clock;

    // `openCount` counts the server's open connections; it must outlive the connection.
    Connection(int fd, std::atomic<std::size_t>& openCount);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // True once the buffer holds a request's whole header block.
    bool HasCompleteHeaders() const;
    // Called once a reply is sent and the connection waits for its next request.
    void BeginIdle();

    int fd;
    std::string buffer;  // received and not yet consumed by the HTTP parser
    Clock::time_point idleSince = Clock::now();
    Clock::time_point requestStart{};  // the first byte of the request under way; unset while idle
    std::size_t served = 0;
    bool closeAfterReply = false;

private:
    std::atomic<std::size_t>& openCount_;
};

}  // namespace kitserver
