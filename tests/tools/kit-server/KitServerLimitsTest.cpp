// What one client may cost the embedded server: bodies over the limit are refused however they are sent,
// idle and slow connections hold no worker, each connection's time is bounded and their number capped.
// The limits are lowered so that a handful of loopback sockets reach them.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <thread>
#include <vector>

#include "tools/kit-server/Endpoints.h"
#include "tools/kit-server/KitServer.h"

namespace kitserver {
namespace {

// A blocking loopback client speaking raw HTTP, for requests no HTTP library would send.
class RawClient {
public:
    // Opens and connects in one go. A failed connect does not throw; it leaves connected_ false,
    // and each later Send then returns false, so tests notice it at their first request.
    explicit RawClient(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        // When the 20 seconds run out, recv fails with EAGAIN, which ReadMore records in
        // timedOut_, so a silent server is not mistaken for one that closed.
        const timeval patience{20, 0};  // a hang detector only; replies come in milliseconds
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    }
    ~RawClient() { ::close(fd_); }
    // The object owns its descriptor: a copy would close the same number twice, perhaps hitting a
    // socket opened in between.
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it SIGPIPE
    // would end the test process. A partial send also counts as failure.
    bool Send(const std::string& text) const {
        return connected_ && ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
    }
    // One reply (headers and a Content-Length body); "" when the server closed or stayed silent.
    std::string ReadReply() {
        // Looks in the buffer before reading, because one recv may bring part of a reply or more
        // than one.
        for (;;) {
            const std::size_t end = received_.find("\r\n\r\n");
            if (end != std::string::npos) {
                const std::size_t at = received_.find("Content-Length: ");
                // The header name with its colon and space is 16 characters, and stoul stops at
                // the line's end. If the header is missing, find gives npos, which is not below
                // end, so the body length is taken as 0.
                const std::size_t length = at < end ? std::stoul(received_.substr(at + 16)) : 0;
                if (received_.size() >= end + 4 + length) {
                    std::string reply = received_.substr(0, end + 4 + length);
                    // Only this reply is removed. Surplus bytes stay buffered, and ClosedByServer
                    // then reports false because something more was sent.
                    received_.erase(0, reply.size());
                    return reply;
                }
            }
            if (!ReadMore()) return {};
        }
    }
    // True when the server closes the connection without sending anything more.
    bool ClosedByServer() { return !ReadMore() && received_.empty() && !timedOut_; }

private:
    // Does one blocking recv. It returns false for an orderly close (0), an error or a timeout; a
    // reset connection therefore also counts as closed, and only a timeout sets timedOut_.
    bool ReadMore() {
        char chunk[4096];
        const ssize_t count = ::recv(fd_, chunk, sizeof chunk, 0);
        timedOut_ = count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        if (count <= 0) return false;
        received_.append(chunk, static_cast<std::size_t>(count));
        return true;
    }

    int fd_;
    bool connected_ = false;
    bool timedOut_ = false;
    std::string received_;
};

// HTTP/1.1 keeps a connection open unless told otherwise, and this request does not ask for a
// close. The idle and cap tests depend on that.
const std::string kRegionRequest = "GET /getconfig/pubvendors HTTP/1.1\r\nHost: x\r\n\r\n";

// An empty reply yields an empty status line, so a closed connection shows up as a plain mismatch.
std::string StatusLine(const std::string& reply) {
    return reply.substr(0, reply.find("\r\n"));
}

class KitServerLimitsTest : public ::testing::Test {
protected:
    // Binding to port 0 lets the system pick a free port, so tests do not collide. The port is
    // read before Run takes over its own thread, since the clients need it.
    void Start(const ServerLimits& limits) {
        KitServerOptions options;
        options.limits = limits;
        EndpointRegistry registry;
        RegisterEndpoints(registry);
        server_ = std::make_unique<KitServer>(std::move(options), std::move(registry));
        port_ = server_->Bind(0);
        ASSERT_GT(port_, 0);
        running_ = std::thread([this] { server_->Run(); });
    }
    // Stop has to come before join, which waits for Run to return. The join in turn comes before
    // server_ is destroyed, because the thread is still using it.
    void TearDown() override {
        if (!server_) return;
        server_->Stop();
        running_.join();
    }

    std::unique_ptr<KitServer> server_;
    int port_ = 0;
    std::thread running_;
};

TEST_F(KitServerLimitsTest, BodiesOverTheLimitAreRefusedHoweverTheyAreSent) {
    ServerLimits limits;
    limits.maxBodyBytes = 1024;
    Start(limits);
    // Five bytes of "Data=" and 4096 of filler make 4101, the length declared in the second case
    // below.
    const std::string big = "Data=" + std::string(4096, 'x');
    // Splits a body into chunks of up to 500 bytes, each led by its size in hex. The 4101 bytes
    // become eight chunks marked 1f4 and one of 101 bytes marked 65; a zero chunk ends the body.
    // No length is declared, so the server can only find the excess while reading.
    auto chunked = [](const std::string& body) {
        std::string text;
        for (std::size_t at = 0; at < body.size(); at += 500) {
            const std::string piece = body.substr(at, 500);
            char size[16];
            std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
            text += size + piece + "\r\n";
        }
        return text + "0\r\n\r\n";
    };
    auto post = [](const std::string& headers, const std::string& body) {
        return "POST /__echo HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n" + headers +
               "\r\n" + body;
    };
    const struct {
        const char* name;
        std::string request;
        const char* status;
    } cases[] = {
        {"chunked over the limit", post("Transfer-Encoding: chunked\r\n", chunked(big)),
         "HTTP/1.1 413 Payload Too Large"},
        {"declared over the limit", post("Content-Length: 4101\r\n", big), "HTTP/1.1 413 Payload Too Large"},
        {"chunked under the limit", post("Transfer-Encoding: chunked\r\n", chunked("a=1&b=2")), "HTTP/1.1 200 OK"},
    };
    // Each case has its own connection, since a refusal closes the one it came on.
    for (const auto& c : cases) {
        RawClient client(port_);
        ASSERT_TRUE(client.Send(c.request)) << c.name;
        const std::string reply = client.ReadReply();
        EXPECT_EQ(StatusLine(reply), c.status) << c.name;
        if (std::string(c.status).find("413") != std::string::npos) {
            EXPECT_TRUE(client.ClosedByServer()) << c.name << ": the rest of the body must not be read as a request";
        } else {
            EXPECT_NE(reply.find(R"({"name":"b","value":"2"})"), std::string::npos) << reply;
        }
    }
    // Of the three requests only the small chunked one is logged, with its fields a and b.
    const auto logged = server_->requests().entries();
    ASSERT_EQ(logged.size(), 1u) << "refused bodies are never logged";
    EXPECT_EQ(logged[0].fields.size(), 2u);
}

// The 32 holders far outnumber the two workers, and the five-minute timeouts cannot free a worker
// before the client's own 20-second wait ends. A reply therefore proves that waiting connections
// occupy no worker.
TEST_F(KitServerLimitsTest, IdleAndSlowClientsHoldNoWorker) {
    ServerLimits limits;
    limits.workers = 2;
    limits.idleTimeout = std::chrono::minutes(5);
    limits.requestTimeout = std::chrono::minutes(5);
    Start(limits);
    // Keeps the sockets open until the test ends. RawClient can be neither copied nor moved, so
    // the vector holds pointers.
    std::vector<std::unique_ptr<RawClient>> holders;
    for (int i = 0; i < 16; ++i) {
        holders.push_back(std::make_unique<RawClient>(port_));  // connected, never sends
        auto slow = std::make_unique<RawClient>(port_);
        ASSERT_TRUE(slow->Send("GET /getconfig/pubvendors HTTP/1.1\r\nHost: x\r\n"));  // headers never end
        holders.push_back(std::move(slow));
    }
    // Three requests against two workers also show that a worker is released after its reply.
    for (int i = 0; i < 3; ++i) {
        RawClient client(port_);
        ASSERT_TRUE(client.Send(kRegionRequest));
        EXPECT_EQ(StatusLine(client.ReadReply()), "HTTP/1.1 200 OK") << "request " << i;
    }
}

TEST_F(KitServerLimitsTest, ConnectionsAreClosedWhenIdleOrSlowTooLong) {
    ServerLimits limits;
    limits.idleTimeout = std::chrono::milliseconds(100);
    limits.requestTimeout = std::chrono::milliseconds(100);
    Start(limits);

    RawClient idle(port_);
    EXPECT_TRUE(idle.ClosedByServer());

    // The idle time must apply again after a completed reply, not only to connections that never
    // spoke.
    RawClient keptAlive(port_);
    ASSERT_TRUE(keptAlive.Send(kRegionRequest));
    EXPECT_EQ(StatusLine(keptAlive.ReadReply()), "HTTP/1.1 200 OK");
    EXPECT_TRUE(keptAlive.ClosedByServer());

    // A byte at a time, never ending the headers: the request's time runs from its first byte.
    RawClient trickling(port_);
    bool closed = false;
    for (int i = 0; i < 1000 && !closed; ++i) {
        // A send can still succeed just after the server has closed, so the loop goes on until one
        // fails. Bytes 10 ms apart stay well inside the 100 ms limit, so a timer restarted by each
        // byte would never fire.
        closed = !trickling.Send("X");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(closed) << "a request that never ends kept its connection for 10 s";
}

TEST_F(KitServerLimitsTest, ConnectionsOverTheCapAreClosedAtOnce) {
    ServerLimits limits;
    limits.maxConnections = 3;
    Start(limits);
    std::vector<std::unique_ptr<RawClient>> open;
    for (int i = 0; i < 3; ++i) {
        open.push_back(std::make_unique<RawClient>(port_));
        ASSERT_TRUE(open.back()->Send(kRegionRequest));
        // Reading the reply proves the server has taken this connection. Without it some of the
        // three might still be waiting to be accepted when the fourth arrives.
        ASSERT_EQ(StatusLine(open.back()->ReadReply()), "HTTP/1.1 200 OK");  // accepted and kept alive
    }
    // The connect itself may succeed, because the system completes it before the server accepts.
    // The cap shows as a close with no reply.
    RawClient refused(port_);
    EXPECT_TRUE(refused.ClosedByServer());

    // Destroying the client closes its socket and frees one of the three places. The server learns
    // of this in its own time, hence the retries below, each on a new connection because a refused
    // one is finished.
    open.pop_back();
    std::string reply;
    for (int attempt = 0; attempt < 200 && reply.empty(); ++attempt) {  // until the server has seen the close
        RawClient again(port_);
        if (again.Send(kRegionRequest)) reply = again.ReadReply();
        if (reply.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(StatusLine(reply), "HTTP/1.1 200 OK");
}

}  // namespace
}  // namespace kitserver
