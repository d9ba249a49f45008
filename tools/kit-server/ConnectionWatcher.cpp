/*
 * Runs one thread that polls the waiting connections and dispatches each one once its header block
 * is complete. Add and Stop change only the mutex-guarded queue and stop flag, then write to a
 * pipe that interrupts the poll; the loop moves queued connections into its own list, which it
 * uses without the lock. Connections that close, exceed the header limit or run out of time are
 * destroyed there. Stop joins the thread, so it must not be called from the loop itself.
 */
#include "tools/kit-server/ConnectionWatcher.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace kitserver {

namespace {
constexpr int kMaxPollMs = 1000;
}

ConnectionWatcher::ConnectionWatcher(const ServerLimits& limits, Dispatch dispatch)
    : limits_(limits), dispatch_(std::move(dispatch)) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        wakeRead_ = fds[0];
        wakeWrite_ = fds[1];
    }
    // Started last, so the loop finds the pipe's descriptors already set.
    thread_ = std::thread([this] { Loop(); });
}

ConnectionWatcher::~ConnectionWatcher() {
    Stop();
    if (wakeRead_ >= 0) ::close(wakeRead_);
    if (wakeWrite_ >= 0) ::close(wakeWrite_);
}

void ConnectionWatcher::Add(std::unique_ptr<Connection> connection) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;  // closed by its destructor
        incoming_.push_back(std::move(connection));
    }
    Wake();
}

void ConnectionWatcher::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    Wake();
    // The destructor calls Stop again after an explicit call; the check lets that second call skip
    // the join.
    if (thread_.joinable()) thread_.join();
}

void ConnectionWatcher::Wake() {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeWrite_, &byte, 1);  // a full pipe wakes the loop as well
}

bool ConnectionWatcher::Expired(const Connection& connection, Connection::Clock::time_point now) const {
    // `requestStart` has a meaning only while bytes are held, so the buffer decides which clock
    // applies.
    if (connection.buffer.empty()) return now - connection.idleSince >= limits_.idleTimeout;
    return now - connection.requestStart >= limits_.requestTimeout;
}

int ConnectionWatcher::NextTimeoutMs(Connection::Clock::time_point now) const {
    auto next = now + std::chrono::milliseconds(kMaxPollMs);
    for (const auto& connection : watched_) {
        next = std::min(next, connection->buffer.empty() ? connection->idleSince + limits_.idleTimeout
                                                         : connection->requestStart + limits_.requestTimeout);
    }
    // The cast rounds down, so 2.4 ms left becomes 2, and the extra 1 makes poll wake after the
    // deadline rather than spin just before it. An overdue connection gives a negative wait, which
    // the clamp raises to 0.
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count() + 1;
    return static_cast<int>(std::clamp<long long>(wait, 0, kMaxPollMs));
}

bool ConnectionWatcher::ReadHeaders(Connection& connection) {
    char chunk[4096];
    const ssize_t count = ::recv(connection.fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (count < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    if (count == 0) return false;  // the client closed
    // Only the first bytes start the clock, so a client that trickles its headers gains no extra
    // time.
    if (connection.buffer.empty()) connection.requestStart = Connection::Clock::now();
    connection.buffer.append(chunk, static_cast<std::size_t>(count));
    // The size limit applies only while the header block is incomplete; one that this chunk
    // completes passes even if the buffer is now larger.
    return connection.HasCompleteHeaders() || connection.buffer.size() <= kMaxHeaderBytes;
}

void ConnectionWatcher::Loop() {
    std::vector<pollfd> entries;
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            for (auto& connection : incoming_) watched_.push_back(std::move(connection));
            incoming_.clear();
        }
        // A connection that already holds a whole request (pipelined behind the last one) goes on at once.
        for (auto& connection : watched_) {
            if (connection->HasCompleteHeaders()) dispatch_(std::move(connection));
        }
        // Must come before the poll list is built, which dereferences each remaining pointer.
        std::erase(watched_, nullptr);

        entries.assign(1, pollfd{wakeRead_, POLLIN, 0});
        for (const auto& connection : watched_) entries.push_back(pollfd{connection->fd, POLLIN, 0});
        if (::poll(entries.data(), entries.size(), NextTimeoutMs(Connection::Clock::now())) < 0 && errno != EINTR) {
            break;
        }
        if (entries[0].revents) {
            char drain[64];
            // The pipe is non-blocking, so this ends when it is empty, and several wakes collapse
            // into one pass.
            while (::read(wakeRead_, drain, sizeof drain) > 0) {
            }
        }
        const auto now = Connection::Clock::now();
        for (std::size_t i = 0; i < watched_.size(); ++i) {
            auto& connection = watched_[i];
            // Slot 0 is the pipe, so connection i has entry i + 1. Finished connections are
            // therefore only nulled in this loop and erased after it, which keeps the indexes in
            // step. Error events also go through ReadHeaders, where recv reports them.
            const bool open = entries[i + 1].revents == 0 || ReadHeaders(*connection);
            if (open && connection->HasCompleteHeaders()) {
                dispatch_(std::move(connection));
            } else if (!open || Expired(*connection, now)) {
                connection.reset();
            }
        }
        std::erase(watched_, nullptr);
    }
    watched_.clear();
    std::lock_guard lock(mutex_);
    incoming_.clear();
}

}  // namespace kitserver
