#pragma once
// The HTTP library's server with the connection handling replaced, so that no client can hold the
// workers: an accepted connection waits in the ConnectionWatcher (no worker) until its whole header block
// is in, then one worker parses and answers that request with the library's own request processing and
// gives the connection back to the watcher. Open connections are capped; a request must arrive within the
// request timeout and a connection may stay idle for the idle timeout only.
#include <httplib.h>

#include <atomic>
#include <memory>
#include <mutex>

#include "tools/kit-server/Connection.h"
#include "tools/kit-server/ConnectionWatcher.h"
#include "tools/kit-server/ServerLimits.h"

namespace kitserver {

class GuardedHttpServer : public httplib::Server {
public:
    explicit GuardedHttpServer(const ServerLimits& limits);
    ~GuardedHttpServer() override;

    // Binds 127.0.0.1:`port` (0 picks a free port) with room for a burst of connections in the kernel's
    // queue (the library's own backlog of 5 turns a burst away for a second). The port, or -1.
    int BindLoopback(int port);
    // Closes the waiting connections and ends the workers once listening has stopped. Idempotent.
    void Shutdown();
    // For a request handler: the connection is closed once this reply is sent, so the unread rest of a
    // refused body is never parsed as a request.
    static void CloseAfterReply();

private:
    bool process_and_close_socket(socket_t sock) override;
    void Serve(std::unique_ptr<Connection> connection);

    ServerLimits limits_;
    std::atomic<std::size_t> open_{0};
    std::atomic<bool> shuttingDown_{false};
    std::once_flag shutdownOnce_;
    httplib::ThreadPool workers_;
    ConnectionWatcher watcher_;
};

}  // namespace kitserver
