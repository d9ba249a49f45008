#pragma once
// Watches the connections that hold no worker: those idle between requests and those still sending their
// headers. One thread polls them all, gathers header bytes into each connection's buffer and hands a
// connection to `dispatch` once its header block is complete, so idle or slow clients cost a socket each
// and never a worker. Connections idle past the idle timeout, or whose headers outlast the request timeout
// or the header size limit, are closed here.
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "tools/kit-server/Connection.h"
#include "tools/kit-server/ServerLimits.h"

namespace kitserver {

class ConnectionWatcher {
public:
    using Dispatch = std::function<void(std::unique_ptr<Connection>)>;

    ConnectionWatcher(const ServerLimits& limits, Dispatch dispatch);
    ~ConnectionWatcher();
    ConnectionWatcher(const ConnectionWatcher&) = delete;
    ConnectionWatcher& operator=(const ConnectionWatcher&) = delete;

    // Thread-safe. Takes the connection; after Stop() it is closed at once.
    void Add(std::unique_ptr<Connection> connection);
    // Closes every watched connection and ends the thread. Idempotent.
    void Stop();

    // The httplib header block limit; a longer one is refused like the library would.
    static constexpr std::size_t kMaxHeaderBytes = 16u * 1024u;

private:
    void Loop();
    void Wake();
    // Takes what the socket holds; false when the connection is to be closed.
    bool ReadHeaders(Connection& connection);
    bool Expired(const Connection& connection, Connection::Clock::time_point now) const;
    int NextTimeoutMs(Connection::Clock::time_point now) const;

    ServerLimits limits_;
    Dispatch dispatch_;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;

    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> incoming_;
    bool stopping_ = false;

    std::vector<std::unique_ptr<Connection>> watched_;  // the loop thread's own
    std::thread thread_;
};

}  // namespace kitserver
