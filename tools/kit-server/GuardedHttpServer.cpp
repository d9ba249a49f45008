#include "tools/kit-server/GuardedHttpServer.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include "tools/kit-server/ConnectionStream.h"

namespace kitserver {

namespace {
constexpr int kBacklog = 256;
thread_local Connection* tServing = nullptr;

// The library hands each accepted socket to its task queue; taking it into the watcher is quick, so that
// happens on the accepting thread itself.
class RunAtOnce : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> job) override { job(); }
    void shutdown() override {}
};
}  // namespace

GuardedHttpServer::GuardedHttpServer(const ServerLimits& limits)
    : limits_(limits),
      workers_(std::max<std::size_t>(1, limits.workers)),
      watcher_(limits, [this](std::unique_ptr<Connection> connection) {
          auto shared = std::make_shared<std::unique_ptr<Connection>>(std::move(connection));
          workers_.enqueue([this, shared] { Serve(std::move(*shared)); });
      }) {
    new_task_queue = [] { return new RunAtOnce; };
    // The library announces these in its Keep-Alive header; the watcher and Serve() enforce them.
    const auto idleSeconds = std::chrono::duration_cast<std::chrono::seconds>(limits.idleTimeout).count();
    set_keep_alive_timeout(std::max<time_t>(1, static_cast<time_t>(idleSeconds)));
    set_keep_alive_max_count(std::max<std::size_t>(1, limits.maxRequestsPerConnection));
}

GuardedHttpServer::~GuardedHttpServer() {
    Shutdown();
}

int GuardedHttpServer::BindLoopback(int port) {
    const int bound = port == 0 ? bind_to_any_port("127.0.0.1") : (bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound > 0) ::listen(svr_sock_, kBacklog);
    return bound;
}

void GuardedHttpServer::Shutdown() {
    std::call_once(shutdownOnce_, [this] {
        shuttingDown_ = true;
        watcher_.Stop();
        workers_.shutdown();
    });
}

void GuardedHttpServer::CloseAfterReply() {
    if (tServing) tServing->closeAfterReply = true;
}

bool GuardedHttpServer::process_and_close_socket(socket_t sock) {
    auto connection = std::make_unique<Connection>(sock, open_);
    if (open_.load() > limits_.maxConnections || shuttingDown_) return false;  // closed on return
    // A reply goes out as two writes (headers, then body); without this the body of every reply on a
    // kept-alive connection waits for the client's delayed acknowledgement of the headers, some 40 ms.
    const int on = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    watcher_.Add(std::move(connection));
    return true;
}

void GuardedHttpServer::Serve(std::unique_ptr<Connection> connection) {
    if (shuttingDown_) return;
    ConnectionStream stream(*connection, connection->requestStart + limits_.requestTimeout, limits_.writeTimeout);
    const bool lastRequest = ++connection->served >= limits_.maxRequestsPerConnection;
    bool clientClosing = false;
    tServing = connection.get();
    const bool answered = process_request(stream, lastRequest, clientClosing, nullptr);
    tServing = nullptr;
    if (!answered || clientClosing || lastRequest || stream.failed() || connection->closeAfterReply || shuttingDown_) {
        return;
    }
    connection->BeginIdle();
    watcher_.Add(std::move(connection));
}

}  // namespace kitserver
